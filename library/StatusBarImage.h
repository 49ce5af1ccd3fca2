#pragma once

#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace nookly {

// Where the parts of the status item's image stand, in points, with the origin at the top-left
// corner of the image (every figure is symmetric top to bottom, so it reads the same from the
// bottom-left).
struct StatusBarLayout {
    double pointSize = 0;    // p: the image's height, as drawn
    double strokeWidth = 0;  // s: thickness of the bracket marks
    double bracketWidth = 0; // b: room kept for each bracket mark, 0 without brackets
    double contentWidth = 0; // W: brackets, icons and the gaps between the icons
    double imageWidth = 0;   // W, or p when W is not greater than p
    QList<QRectF> icons;     // where each shown icon was drawn, in order
    // Where each bracket mark was drawn: a full-height strip at either end of the content, as
    // wide as its ticks, the upright bar at its outer edge. None without brackets.
    std::optional<QRectF> openingBracket;
    std::optional<QRectF> closingBracket;
};

// The status item's single composite image: the shown icons side by side at the point height,
// optionally framed by a pair of group brackets.
struct StatusBarImage {
    QImage image; // ARGB32_Premultiplied, device pixel ratio set
    bool isTemplate = false;
    StatusBarLayout layout;
};

// Gap in points between two icons.
inline constexpr double kStatusBarIconSpacing = 2;

// The checked candidates that the status item shows: the first `maxBarItems` of them. A
// negative stored count shows none; one beyond the list shows them all.
QList<IconCandidate> shownBarCandidates(const QList<IconCandidate> &checked, std::int64_t maxBarItems);

// The text that decides whether the image must be drawn again: the shown ids in order, the
// point size and the template and bracket flags.
QString barSignature(const QList<IconCandidate> &shown, const PreviewSettings &settings);

// The height at which the bar is drawn for a stored point size: a size that is not a positive
// finite number draws at the default, one beyond any panel's height at that height.
double drawnBarPointSize(double storedPointSize);

// Draws the image at `devicePixelRatio` device pixels per point. The bracket marks are filled
// with `labelColor`.
StatusBarImage makeBarImage(const QList<IconCandidate> &shown, const PreviewSettings &settings,
                            double devicePixelRatio, const QColor &labelColor);

} // namespace nookly
