#pragma once

class QWidget;

namespace nookly {

// Brings `window` in front of the others and gives it the keyboard. Where there is no window
// system to stack windows in (the offscreen and minimal platforms of tests and the self-test),
// it is only activated: Qt 6.4's platforms without a window stack answer a raise with the
// warning "This plugin does not support raise()".
void bringToFront(QWidget *window);

// Whether windows are stacked by a window system that can raise them.
bool hasWindowStack();

} // namespace nookly
