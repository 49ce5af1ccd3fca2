#pragma once

#include <QColor>
#include <QImage>

namespace nookly {

class Image;

// `image` drawn smoothly, aspect-fitted and centred at its exact fractional place, onto a new
// ARGB32_Premultiplied square of `side` pixels filled with `background`. A bitmap enlarged to
// fit is resampled with a cubic (resampledCubic), not bilinearly. An image with a side that
// is not positive leaves the square as filled. A null image when the square cannot be made.
QImage squareCanvas(const Image &image, int side, const QColor &background);

} // namespace nookly
