#pragma once

#include <QList>
#include <QRect>

namespace nookly {

// What the geometry of docked tray item windows (in row order, in screen pixels) tells about
// the panel that placed them.
namespace trayPlacement {

enum class Reading { ascending, descending, mixed };

// Whether the centres run left to right (or top to bottom on an upright panel) in row order.
Reading readingOf(const QList<QRect> &geometry);

// Whether the panel squares its slots: most windows are square, and either a window is
// narrower than the picture it was asked to show (`requestedWidths`, in the same order) or a
// window stands at its requested size beside square ones (the panel took it while our size
// was still being applied, and keeps it).
bool squareSlots(const QList<QRect> &geometry, const QList<int> &requestedWidths);

} // namespace trayPlacement
} // namespace nookly
