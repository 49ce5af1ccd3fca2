#pragma once

#include <QList>
#include <QRect>

#include <optional>

namespace nookly {

// What the geometry of docked tray item windows (in row order, in screen pixels) tells about
// the panel that placed them.
namespace trayPlacement {

enum class Reading { ascending, descending, mixed };

// Whether the centres run left to right (or top to bottom on an upright panel) in row order.
Reading readingOf(const QList<QRect> &geometry);

// The side of the panel's square slots, in pixels, when the docked windows show that the panel
// squares them: most windows are square, and at least one square window is not as wide as we
// asked (the panel narrowed or widened it). A panel that lets a window keep its width (trayer,
// at any height) is never taken for one that squares, even where a window we asked to be about
// as wide as the panel is high comes out square. Nullopt otherwise.
std::optional<int> squareSlot(const QList<QRect> &geometry, const QList<int> &requestedWidths);

} // namespace trayPlacement
} // namespace nookly
