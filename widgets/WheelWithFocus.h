#pragma once

class QWidget;

namespace nookly {

// Lets `control` (a slider, a menu button) take the mouse wheel only while it has the keyboard
// focus; without it the wheel goes on to the panel around it, which scrolls. A pointer passing
// over a slider while the user scrolls a column would otherwise change the slider's value, and
// whatever it stores. The control keeps its own focus policy for clicks and Tab, but the wheel
// never gives it the focus.
void takeWheelOnlyWithFocus(QWidget *control);

} // namespace nookly
