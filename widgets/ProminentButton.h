#pragma once

#include <QColor>

class QAbstractButton;

namespace nookly {

// The prominent bordered look of a push button (the one main action of an area, the current
// preset): a flat fill of the accent colour, dark enough that its white text and glyph read at
// 4.5:1 or better in either scheme. Switching it back, or disabling the button, gives the
// window's ordinary button.
void setProminent(QAbstractButton *button, bool prominent);
bool isProminent(const QAbstractButton *button);

// The accent darkened, keeping its hue, until white on it has a contrast of at least 4.5:1; an
// accent dark enough already is kept.
QColor prominentFill(const QColor &accent);

// The contrast ratio of two opaque colours, 1 to 21, by their relative luminance in sRGB.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace nookly
