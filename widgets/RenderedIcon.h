#pragma once

#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>

#include "platform/Image.h"

namespace nookly {

struct IconCandidate;

// An icon drawn at exactly `size` points: a template image takes the tint, any other keeps its
// own colours. Sizes that are not positive finite numbers, or absurdly large, give an empty or
// bounded pixmap rather than a huge allocation. A vector icon is drawn for the screen, off the
// window's thread (ScreenDrawings): until it is, `complete` says false and the pixmap lacks it.
QPixmap renderedIconPixmap(const Image &image, QSizeF size, bool isTemplate, const QColor &tint,
                           double devicePixelRatio, bool *complete = nullptr);

// The same for a candidate, kept in the pixmap cache under the candidate's id, the size, the
// ratio, the template flag and the tint: candidates never change, so a vector source is drawn
// again only when one of those does.
QPixmap candidateIconPixmap(const IconCandidate &candidate, QSizeF size, bool isTemplate, const QColor &tint,
                            double devicePixelRatio);

// The widget form: the image at a fixed size; a template image takes the primary text colour of
// the widget's own scheme, so it follows light and dark surroundings.
class RenderedIcon : public QWidget {
    Q_OBJECT

  public:
    RenderedIcon(const Image &image, QSizeF size, bool isTemplate, QWidget *parent = nullptr);

    QSizeF iconSize() const { return size_; }
    bool isTemplate() const { return isTemplate_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    Image image_;
    QSizeF size_;
    bool isTemplate_;
    QPixmap cached_;
};

} // namespace nookly
