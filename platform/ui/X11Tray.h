#pragma once

#include <QRect>

#include <cstdint>
#include <optional>

class QWidget;

namespace nookly {

// What the X server knows of the system tray and of the windows docked in it. Every function
// answers nothing (0, nullopt) when the application does not run on X11.
namespace x11Tray {

// The window that owns the tray selection of the default screen, the tray host; 0 when no
// tray host runs.
std::uint32_t hostWindow();

// Where the tray host put `window`, in root coordinates, once it is docked (its parent is no
// longer the root window) and shown; nullopt before, or once it has left the tray.
std::optional<QRect> dockedGeometry(const QWidget &window);

} // namespace x11Tray
} // namespace nookly
