#include "platform/Palette.h"

#include <QPalette>

namespace nookly {

namespace {

// Labels on light backgrounds are near-black, on dark ones white; the lesser levels are the
// same colour with less opacity, so they read on any background of their scheme.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace

Palette Palette::of(ColorScheme scheme)
{
    const QColor label = scheme == ColorScheme::light ? QColor(0, 0, 0, 217) : QColor(255, 255, 255, 217);
    const QColor base = scheme == ColorScheme::light ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const QColor accent = scheme == ColorScheme::light ? QColor(0, 122, 255) : QColor(10, 132, 255);
    return {label, withAlpha(base, 0.5), withAlpha(base, 0.26), accent};
}

Palette Palette::of(const QPalette &windowPalette)
{
    Palette palette = of(schemeOf(windowPalette));
    palette.accent = windowPalette.color(QPalette::Active, QPalette::Highlight);
    return palette;
}

ColorScheme schemeOf(const QPalette &windowPalette)
{
    return windowPalette.color(QPalette::Window).lightnessF() < 0.5 ? ColorScheme::dark : ColorScheme::light;
}

} // namespace nookly
