/*
 * Builds the status item's composite image from the checked candidates. shownBarCandidates picks
 * the first `maxBarItems` of them, barSignature turns the shown ids and settings into text a
 * caller can compare to decide whether to redraw, and makeBarImage lays everything out in points,
 * then paints it into a transparent image sized in device pixels. The height always goes through
 * drawnBarPointSize, so a stored size that is not positive and finite never reaches the layout.
 */
#include "library/StatusBarImage.h"

#include "library/MenuBarIconSize.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

// A tray panel is never this tall; beyond it the image would only cost memory.
constexpr double kTallestBar = 128;

enum class Side { left, right };

// Ticks scale with the bar, so at the default height of 22 points each tick is 6.16 points long.
double tickLength(double barHeight)
{
    return 0.28 * barHeight;
}

// "[" or "]": the upright bar fills `rect`; the ticks, as thick as the rect is wide, point
// inward from its top and bottom ends.
void drawBracket(QPainter &painter, const QRectF &rect, Side side, const QColor &colour)
{
    // Taken from the rect's height, which makeBarImage passes as the full height p, so the ticks
    // match the `mark` width it records in the layout.
    const double tick = tickLength(rect.height());
    const double thickness = rect.width();
    // A right bracket's ticks end at the rect's right edge and so point left, inward.
    const double tickX = side == Side::left ? rect.left() : rect.right() - tick;
    painter.fillRect(rect, colour);
    painter.fillRect(QRectF(tickX, rect.top(), tick, thickness), colour);
    painter.fillRect(QRectF(tickX, rect.bottom() - thickness, tick, thickness), colour);
}

// Whole device pixels covering `points`, tolerant of the rounding of sums like 59.88.
int pixelsFor(double points, double devicePixelRatio)
{
    // For example, 59.88 points at a ratio of 2 gives ceil(119.76) = 120 pixels, and 22 points
    // gives 44 rather than 45 when the product lands a hair above 44. A zero width still yields
    // one pixel.
    return std::max(1, static_cast<int>(std::ceil(points * devicePixelRatio - 1e-6)));
}

} // namespace

QList<IconCandidate> shownBarCandidates(const QList<IconCandidate> &checked, std::int64_t maxBarItems)
{
    if (maxBarItems <= 0)
        return {};
    // Compared as 64-bit values, so a huge stored count never wraps when narrowed.
    if (maxBarItems >= static_cast<std::int64_t>(checked.size()))
        return checked;
    return checked.first(static_cast<qsizetype>(maxBarItems));
}

QString barSignature(const QList<IconCandidate> &shown, const PreviewSettings &settings)
{
    QStringList ids;
    ids.reserve(shown.size());
    for (const IconCandidate &candidate : shown)
        ids.append(candidate.id.toString(QUuid::WithoutBraces).toUpper());
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // With 17 significant digits, any two distinct point sizes give distinct text, so a change in
    // size always changes the signature.
    return ids.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(settings.pointSize, 'g', 17) +
           QLatin1Char('|') + flag(settings.isTemplate) + QLatin1Char('|') + flag(settings.showGroupBracket);
}

double drawnBarPointSize(double storedPointSize)
{
    if (!std::isfinite(storedPointSize) || storedPointSize <= 0)
        return PreviewSettings{}.pointSize;
    return std::min(storedPointSize, kTallestBar);
}

StatusBarImage makeBarImage(const QList<IconCandidate> &shown, const PreviewSettings &settings,
                            double devicePixelRatio, const QColor &labelColor)
{
    // A non-finite, zero or negative ratio is drawn at 1.
    const double dpr = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const double p = drawnBarPointSize(settings.pointSize);
    const qsizetype n = shown.size();

    StatusBarLayout layout;
    layout.pointSize = p;
    layout.strokeWidth = std::max(0.09 * p, 1.0);
    // At p = 22: s = max(1.98, 1) = 1.98 and b = 3.96 + 1 + 1.98 = 6.94 points.
    layout.bracketWidth = settings.showGroupBracket ? 0.18 * p + 1 + layout.strokeWidth : 0;

    QList<QSizeF> sizes;
    sizes.reserve(n);
    double iconsWidth = 0;
    for (const IconCandidate &candidate : shown) {
        sizes.append(menuBarIconSize(candidate, p));
        iconsWidth += sizes.back().width();
    }
    const double gaps = n > 0 ? kStatusBarIconSpacing * static_cast<double>(n - 1) : 0;
    layout.contentWidth = 2 * layout.bracketWidth + iconsWidth + gaps;
    // With no icons and no brackets, W is 0 and the image is still p points wide.
    layout.imageWidth = layout.contentWidth > p ? layout.contentWidth : p;

    double x = layout.bracketWidth;
    for (const QSizeF &size : sizes) {
        // Each icon is centred vertically in the bar.
        layout.icons.append(QRectF(x, (p - size.height()) * 0.5, size.width(), size.height()));
        x += size.width() + kStatusBarIconSpacing;
    }
    if (settings.showGroupBracket) {
        // At p = 22 the tick (6.16) is wider than the stroke (1.98), so each mark strip is 6.16
        // points wide.
        const double mark = std::max(layout.strokeWidth, tickLength(p));
        layout.openingBracket = QRectF(0, 0, mark, p);
        layout.closingBracket = QRectF(layout.contentWidth - mark, 0, mark, p);
    }

    QImage image(pixelsFor(layout.imageWidth, dpr), pixelsFor(p, dpr), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    // When the image cannot be allocated, nothing is painted, but the layout is still returned.
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        for (qsizetype i = 0; i < n; ++i)
            shown[i].image.draw(painter, layout.icons[i]);
        if (settings.showGroupBracket) {
            const double s = layout.strokeWidth;
            drawBracket(painter, QRectF(0, 0, s, p), Side::left, labelColor);
            drawBracket(painter, QRectF(layout.contentWidth - s, 0, s, p), Side::right, labelColor);
        }
    }
    return {image, settings.isTemplate, layout};
}

} // namespace nookly
