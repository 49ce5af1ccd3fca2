#pragma once

#include <QColor>

class QPalette;

namespace nookly {

// The two appearances a view can be drawn in. The mock menu bars force one whatever the
// window's; everything else follows the window.
enum class ColorScheme { light, dark };

// The text colours of one appearance. One table for the whole application, so a forced scheme
// and the window's own scheme always agree on what "secondary" means.
struct Palette {
    QColor primary;
    QColor secondary;
    QColor tertiary;
    QColor accent;

    static Palette of(ColorScheme scheme);
    // The palette of the scheme a window palette reads as (see schemeOf), with the window's own
    // highlight as the accent.
    static Palette of(const QPalette &windowPalette);
};

// Dark when the window colour is darker than mid-grey.
ColorScheme schemeOf(const QPalette &windowPalette);

} // namespace nookly
