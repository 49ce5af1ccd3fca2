#pragma once

#include "widgets/CapsuleTag.h"

#include <QSizeF>

class QPainter;
class QPalette;
class QRectF;

namespace nookly {

// A caption tag ("PNG", "44×44 px"): the text as it stands, never translated, in the secondary
// colour on a faint capsule of the primary colour. Follows the widget's scheme.
class MetadataTag : public CapsuleTag {
    Q_OBJECT

  public:
    explicit MetadataTag(const QString &text, QWidget *parent = nullptr);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void applyColors();
};

// The same tag for list delegates, which paint rows rather than hold widgets: drawn into `rect`
// (its height sets the capsule's) with the colours of the scheme `palette` reads as.
void paintMetadataTag(QPainter &painter, const QRectF &rect, const QString &text, const QPalette &palette);
// The same with given colours, for a tag on a coloured ground (a selected row): the text in
// `textColor`, the capsule filled with `ground` at the tag's faint opacity.
void paintMetadataTag(QPainter &painter, const QRectF &rect, const QString &text, const QColor &textColor,
                      const QColor &ground);
// The size the tag wants for `text`, as the widget's sizeHint.
QSizeF metadataTagSize(const QString &text);

} // namespace nookly
