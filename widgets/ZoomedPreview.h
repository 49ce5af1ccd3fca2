#pragma once

#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"

#include <QImage>
#include <QWidget>

namespace nookly {

// The pixel inspection: the icon as the display renders it, every display pixel enlarged into a
// block, centred over a checkerboard that fills all the room given. A template icon takes the
// primary colour of the window's scheme.
class ZoomedPreview : public QWidget {
    Q_OBJECT

  public:
    ZoomedPreview(const IconCandidate &candidate, const PreviewSettings &settings, double zoom,
                  QWidget *parent = nullptr);

    const IconCandidate &candidate() const { return candidate_; }
    double zoom() const { return zoom_; }

    void setCandidate(const IconCandidate &candidate);
    void setSettings(const PreviewSettings &settings);
    void setZoom(double zoom);
    // Rounds the corners of the whole view (0: square corners).
    void setCornerRadius(double radius);

    // Where the enlarged icon stands, in the widget's coordinates, and the bitmap drawn there.
    QRectF pictureRect() const;
    QImage picture() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    IconCandidate candidate_;
    PreviewSettings settings_;
    double zoom_;
    double cornerRadius_ = 0;

    // The last picture, kept while nothing it depends on changes (tint included).
    struct Cached {
        QUuid id;
        double pointSize = 0;
        double zoom = 0;
        bool isTemplate = false;
        double ratio = 0;
        QRgb tint = 0;
        QImage image;
        bool complete = false; // no drawing was missing: kept for the next paint
    };
    mutable Cached cached_;
    const QImage &tintedPicture(double ratio, const QColor &tint) const;
};

} // namespace nookly
