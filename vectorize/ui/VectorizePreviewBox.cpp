/*
 * Draws the vectorise preview inside a centred square. Depending on the mode, it shows the source
 * raster, the traced PDF, or the traced SVG tinted red over a faded source. setResult keeps the
 * latest result and reads its PDF and SVG bytes into images. It drops the rendered caches only
 * when those bytes differ, so sending the same result again while a run is at work costs no
 * re-render. Rendered pictures are cached by their size in device pixels and rebuilt when
 * paintEvent asks for another size. In vector mode, a spinner or a hint covers the square while
 * there is no picture.
 */
#include "vectorize/ui/VectorizePreviewBox.h"

#include "platform/AspectFit.h"
#include "platform/Image.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/CheckerboardBackground.h"
#include "widgets/Spinner.h"
#include "widgets/TextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nookly {

namespace {

constexpr double checkerSquare = 12;
constexpr double cornerRadius = 8;
constexpr double picturePadding = 8;
constexpr double rasterOpacity = 0.35;
constexpr double overlayOpacity = 0.85;

// Each side is at least one pixel, so even a tiny target renders: 100.4 × 50 at ratio 2 gives 201
// × 100.
QSize devicePixels(const QRectF &rect, double ratio)
{
    return QSize(std::max(1, int(std::lround(rect.width() * ratio))),
                 std::max(1, int(std::lround(rect.height() * ratio))));
}

} // namespace

VectorizePreviewBox::VectorizePreviewBox(QWidget *parent)
    : QWidget(parent), tracing_(new QWidget(this)), hint_(new QLabel(text("拖动滑块后开始追踪"), this))
{
    setObjectName(QStringLiteral("previewBox"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);

    const QColor secondary = Palette::of(palette()).secondary;
    tracing_->setObjectName(QStringLiteral("tracingPlaceholder"));
    auto *stack = new QVBoxLayout(tracing_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(new Spinner(32), 0, Qt::AlignHCenter);
    auto *tracingText = new QLabel(text("追踪中…"));
    applyTextStyle(tracingText, TextStyle::caption, secondary);
    stack->addWidget(tracingText, 0, Qt::AlignHCenter);
    hint_->setObjectName(QStringLiteral("hintPlaceholder"));
    applyTextStyle(hint_, TextStyle::caption, secondary);
    hint_->setAlignment(Qt::AlignCenter);
    updatePlaceholder();
}

void VectorizePreviewBox::setSourceRaster(const QImage &raster)
{
    sourceRaster_ = raster;
    update();
}

void VectorizePreviewBox::setMode(Mode mode)
{
    mode_ = mode;
    updatePlaceholder();
    update();
}

void VectorizePreviewBox::setResult(const std::optional<TraceResult> &result, bool isComputing)
{
    // Results match when both are absent, or when both are present with equal PDF and equal SVG
    // bytes.
    const bool sameResult = result.has_value() == result_.has_value() &&
                            (!result || (result->pdf == result_->pdf && result->svg == result_->svg));
    if (!sameResult) {
        result_ = result;
        vectorCache_ = QImage();
        overlayCache_ = QImage();
        pdfImage_ = result_ ? Image::fromData(result_->pdf, QStringLiteral("pdf")) : Image();
        svgImage_ = result_ ? Image::fromData(result_->svg, QStringLiteral("svg")) : Image();
    }
    isComputing_ = isComputing;
    updatePlaceholder();
    update();
}

QRectF VectorizePreviewBox::square() const
{
    // Example: a 300 × 200 widget gives a 200-pixel square at x 50, y 0.
    const double side = std::min(width(), height());
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QImage VectorizePreviewBox::multipliedWithRed(const QImage &image)
{
    // Multiplying with pure red keeps the red channel and clears green and blue; premultiplied
    // values multiply the same way, so alpha needs no undoing.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), 0, 0, qAlpha(line[x]));
    }
    return out;
}

void VectorizePreviewBox::updatePlaceholder()
{
    // A placeholder shows only in vector mode when the PDF does not read: the spinner while a run
    // is at work, the hint otherwise. Original and overlay modes show neither.
    const bool vectorShown = mode_ == Mode::vector && !pdfImage_.isNull();
    const bool placeholder = mode_ == Mode::vector && !vectorShown;
    tracing_->setVisible(placeholder && isComputing_);
    hint_->setVisible(placeholder && !isComputing_);
}

void VectorizePreviewBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both placeholders are placed against the square rather than the whole widget, so they stay
    // centred on the picture.
    const QRect box = square().toAlignedRect();
    tracing_->adjustSize();
    tracing_->move(box.center() - QPoint(tracing_->width() / 2, tracing_->height() / 2));
    hint_->setGeometry(box);
}

QImage VectorizePreviewBox::vectorPicture(QSize pixels)
{
    // A reset cache is a null image of size 0 × 0, and devicePixels never asks for less than 1 ×
    // 1, so the first paint after a new result always renders.
    if (vectorCache_.size() != pixels)
        vectorCache_ = pdfImage_.render(pixels);
    return vectorCache_;
}

QImage VectorizePreviewBox::overlayPicture(QSize pixels)
{
    if (overlayCache_.size() != pixels)
        overlayCache_ = multipliedWithRed(svgImage_.render(pixels));
    return overlayCache_;
}

void VectorizePreviewBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = square();
    QPainterPath outline;
    // The path is inset by half a pixel so the 1-pixel outline stroke lands on whole pixels inside
    // the box.
    outline.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);

    painter.save();
    // Everything up to restore is clipped to the rounded square; restore removes both the clip and
    // any opacity before the outline is drawn.
    painter.setClipPath(outline);
    paintCheckerboard(painter, box, checkerSquare, schemeOf(palette()));
    const QRectF area = box.adjusted(picturePadding, picturePadding, -picturePadding, -picturePadding);
    const double ratio = devicePixelRatioF();
    const auto drawPicture = [&](const QSizeF &natural, const std::function<QImage(QSize)> &picture) {
        const QRectF target = aspectFit(natural, area);
        if (target.isEmpty())
            return;
        // The picture is rendered at device pixels and then tagged with the ratio, so a vector
        // picture stays sharp on high-density screens.
        QImage image = picture(devicePixels(target, ratio));
        image.setDevicePixelRatio(ratio);
        painter.drawImage(target, image);
    };
    switch (mode_) {
    case Mode::original:
        if (!sourceRaster_.isNull())
            painter.drawImage(aspectFit(sourceRaster_.size(), area), sourceRaster_);
        break;
    case Mode::vector:
        if (!pdfImage_.isNull())
            drawPicture(pdfImage_.size(), [this](QSize p) { return vectorPicture(p); });
        break;
    case Mode::overlay:
        if (!sourceRaster_.isNull()) {
            // The opacity stays set into drawPicture, so the red SVG goes over the raster at 0.85,
            // and the raster itself is at 0.35.
            painter.setOpacity(rasterOpacity);
            painter.drawImage(aspectFit(sourceRaster_.size(), area), sourceRaster_);
        }
        if (!svgImage_.isNull()) {
            painter.setOpacity(overlayOpacity);
            drawPicture(svgImage_.size(), [this](QSize p) { return overlayPicture(p); });
        }
        break;
    }
    painter.restore();

    // The outline as faint as a separator.
    QColor stroke = Palette::of(palette()).primary;
    stroke.setAlphaF(0.1f);
    painter.setPen(QPen(stroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

} // namespace nookly
