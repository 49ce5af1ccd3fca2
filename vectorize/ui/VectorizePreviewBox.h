#pragma once

#include "platform/Image.h"
#include "vectorize/TraceBridge.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;

namespace nookly {

// The vectorise sheet's picture: a square on a checkerboard, rounded and outlined, showing the
// source raster, the traced PDF, or the traced SVG tinted red over the faded source raster.
class VectorizePreviewBox : public QWidget {
    Q_OBJECT

  public:
    enum class Mode { original, vector, overlay };

    explicit VectorizePreviewBox(QWidget *parent = nullptr);

    void setSourceRaster(const QImage &raster);
    void setMode(Mode mode);
    // The latest result applied (none after a failure) and whether a run is at work.
    void setResult(const std::optional<TraceResult> &result, bool isComputing);

    Mode mode() const { return mode_; }
    // The square the picture is drawn in, in widget coordinates.
    QRectF square() const;

    // The SVG's pixels as the overlay shows them: multiplied with red (red kept, green and blue
    // dropped, alpha kept); an all-black picture becomes red.
    static QImage multipliedWithRed(const QImage &image);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void updatePlaceholder();
    // The result's PDF or SVG drawn at `pixels`, cached until the result or the size changes.
    QImage vectorPicture(QSize pixels);
    QImage overlayPicture(QSize pixels);

    Mode mode_ = Mode::overlay;
    QImage sourceRaster_;
    std::optional<TraceResult> result_;
    bool isComputing_ = false;
    QImage vectorCache_;
    QImage overlayCache_;
    Image pdfImage_; // the result's bytes read as images; null when they do not read
    Image svgImage_;
    QWidget *tracing_;
    QLabel *hint_;
};

} // namespace nookly
