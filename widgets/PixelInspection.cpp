/*
 * Builds the enlarged pixel view of an icon. pixelInspectionSizes fixes the display-pixel size and
 * the zoomed size from the icon's menu-bar points, and displayRendering renders the icon at the
 * display size. pixelInspectionImage then enlarges that bitmap nearest-neighbour to the zoomed
 * size, while pixelInspectionBlocks scales it by a whole block side so every pixel becomes an
 * equal square of device pixels. Each size is clamped by kLargestZoomedSide or kLargestDrawnSide.
 */
#include "widgets/PixelInspection.h"

#include "library/IconCandidate.h"
#include "library/MenuBarIconSize.h"
#include "library/StatusBarImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

constexpr double kDefaultScale = 2;
// No display is denser; a larger figure is not a scale but a fault.
constexpr double kDensestScale = 8;

// Nearest whole number, halves away from zero, for values already known to be small.
int roundedPixels(double value)
{
    return static_cast<int>(std::round(value));
}

double longerSide(const QSizeF &size)
{
    return std::max(size.width(), size.height());
}

double usedScale(double displayScale)
{
    // NaN, zero and negative scales all give 2; a scale of 12 becomes 8.
    return std::isfinite(displayScale) && displayScale > 0 ? std::min(displayScale, kDensestScale)
                                                           : kDefaultScale;
}

// The icon as the display renders it, at its size in display pixels.
QImage displayRendering(const IconCandidate &candidate, const PixelInspectionSizes &sizes)
{
    // The display's own rendering: area-averaged for large bitmaps, rendered at size for vectors.
    QImage display = candidate.image.renderForScreen(sizes.display);
    if (!display.isNull())
        display.setDevicePixelRatio(1);
    return display;
}

} // namespace

double drawnInspectionZoom(const QSizeF &iconPoints, double zoom)
{
    if (!(zoom > 0)) // also NaN
        return 0;
    const double side = longerSide(iconPoints);
    if (!std::isfinite(side) || side <= 0)
        return std::min(zoom, double(kLargestZoomedSide));
    // For example, zoom 32 on a 128-point icon: 2048 / 128 = 16, so 16 is drawn.
    return std::min(zoom, kLargestZoomedSide / side);
}

PixelInspectionSizes pixelInspectionSizes(const QSizeF &iconPoints, double zoom, double displayScale)
{
    const double scale = usedScale(displayScale);
    const auto side = [](double points) { return std::isfinite(points) && points > 0 ? points : 0.0; };
    const double w = side(iconPoints.width());
    const double h = side(iconPoints.height());
    const auto pixels = [](double value) {
        // The min before rounding keeps a huge product out of the int cast, and the clamp then
        // gives at least one pixel; for example, scale 2 × 22 points = 44.
        return std::clamp(roundedPixels(std::min(value, double(kLargestZoomedSide))), 1, kLargestZoomedSide);
    };
    const QSize display(pixels(scale * w), pixels(scale * h));
    const double z = drawnInspectionZoom(QSizeF(w, h), zoom);
    // Each zoomed side is at least the display side, so zoom 0 yields the display size. For
    // example, 22 × 22 points at zoom 8 and scale 2 give display 44 × 44 and zoomed 176 × 176.
    const QSize zoomed(std::max(display.width(), roundedPixels(z * w)),
                       std::max(display.height(), roundedPixels(z * h)));
    return {display, zoomed};
}

QImage rasterize(const QImage &source, int pixelWidth, int pixelHeight, Qt::TransformationMode mode)
{
    const int width = std::clamp(pixelWidth, 1, kLargestZoomedSide);
    const int height = std::clamp(pixelHeight, 1, kLargestZoomedSide);
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation gives a null image, which is returned as it is.
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::transparent);
    if (source.isNull())
        return bitmap;
    if (mode == Qt::FastTransformation) {
        // Every source pixel becomes a block of equal pixels; no painter in between, so no
        // sampling offset can blend neighbours.
        QImage scaled = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (scaled.isNull())
            return {};
        scaled.setDevicePixelRatio(1);
        return scaled;
    }
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The smooth path stretches the whole source rect onto the whole bitmap and interpolates
    // between neighbouring pixels.
    painter.drawImage(QRectF(0, 0, width, height), source, QRectF(source.rect()));
    return bitmap;
}

QImage pixelInspectionImage(const IconCandidate &candidate, double pointSize, double zoom, bool isTemplate,
                            double displayScale)
{
    const QSizeF icon = menuBarIconSize(candidate, drawnBarPointSize(pointSize));
    const PixelInspectionSizes sizes = pixelInspectionSizes(icon, zoom, displayScale);
    const QImage display = displayRendering(candidate, sizes);
    if (display.isNull())
        return {};
    QImage zoomed = rasterize(display, sizes.zoomed.width(), sizes.zoomed.height(), Qt::FastTransformation);
    if (!zoomed.isNull() && isTemplate)
        zoomed.setText(QStringLiteral("template"), QStringLiteral("true"));
    return zoomed;
}

int inspectionBlockSide(const PixelInspectionSizes &sizes, double displayScale)
{
    const double scale = usedScale(displayScale);
    const int displaySide = std::max({sizes.display.width(), sizes.display.height(), 1});
    const int zoomedSide = std::max(sizes.zoomed.width(), sizes.zoomed.height());
    // The zoomed size in device pixels, shared out in whole pixels; never past the limits.
    int block = std::max(1, roundedPixels(zoomedSide * scale / displaySide));
    // The cap is the smaller of the zoomed limit in device pixels and the drawn limit; for
    // example, scale 8 gives min(16384, 8192) = 8192.
    const double largest = std::min(kLargestZoomedSide * scale, double(kLargestDrawnSide));
    if (double(displaySide) * block > largest)
        block = std::max(1, int(largest / displaySide));
    return block;
}

QImage pixelInspectionBlocks(const IconCandidate &candidate, double pointSize, double zoom, bool isTemplate,
                             double displayScale)
{
    const QSizeF icon = menuBarIconSize(candidate, drawnBarPointSize(pointSize));
    const PixelInspectionSizes sizes = pixelInspectionSizes(icon, zoom, displayScale);
    const QImage display = displayRendering(candidate, sizes);
    if (display.isNull())
        return {};
    const int block = inspectionBlockSide(sizes, displayScale);
    // Nearest-neighbour scaling by a whole factor turns every display pixel into an exact block ×
    // block square.
    QImage blocks = display.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .scaled(display.width() * block, display.height() * block, Qt::IgnoreAspectRatio,
                                Qt::FastTransformation);
    if (blocks.isNull())
        return {};
    // Setting the ratio to the used scale makes the logical size the zoomed size in points; for
    // example, 44 × 6 = 264 pixels at 1.5 cover 176 points.
    blocks.setDevicePixelRatio(usedScale(displayScale));
    if (isTemplate)
        blocks.setText(QStringLiteral("template"), QStringLiteral("true"));
    return blocks;
}

} // namespace nookly
