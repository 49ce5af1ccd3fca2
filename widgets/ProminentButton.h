#pragma once

class QAbstractButton;

namespace nookly {

// The prominent bordered look of a push button (the one main action of an area, the current
// preset): filled with the accent colour, its text and glyph in white. Switching it back gives
// the window's ordinary button.
void setProminent(QAbstractButton *button, bool prominent);
bool isProminent(const QAbstractButton *button);

} // namespace nookly
