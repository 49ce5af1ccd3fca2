#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

namespace nookly {

class Image;

// Template images carry only a shape: their alpha is kept and every pixel takes the tint, so
// they follow the light or dark text colour of wherever they are shown.

// Draws `image` stretched to `size` points into a transparent ARGB32_Premultiplied buffer of
// `size` times `devicePixelRatio` pixels (device pixel ratio set) and fills it with `tint` in
// source-in mode.
QImage templateTinted(const Image &image, const QSizeF &size, double devicePixelRatio, const QColor &tint);

// The same for a bitmap already drawn at its final size; its device pixel ratio is kept.
QImage templateTinted(const QImage &image, const QColor &tint);

// `picture` with a one-pixel outline of `edge` around its shape, in the pixels it leaves
// transparent, so that a tinted picture stays visible on a panel of any colour.
QImage withContrastEdge(const QImage &picture, const QColor &edge);

} // namespace nookly
