#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QMenu;

namespace nookly {

// Pops up the menu a tray item was asked for, at `at` (where the host says the click was), and
// deletes it once it closes. On Wayland a menu becomes a pop-up only of a window of ours that
// is shown, and a client cannot place anything at screen coordinates: there it opens from the
// corner of the window that is shown, and with none shown `showWindow` brings one (the main
// window) and the menu opens on it once the compositor shows it. It never opens as a window
// of its own, which a tiling compositor would fill the screen with.
void popUpTrayMenu(std::unique_ptr<QMenu> menu, QPoint at, const std::function<void()> &showWindow);

} // namespace nookly
