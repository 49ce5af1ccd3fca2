#pragma once

#include <QImage>
#include <QSize>

namespace nookly {

// `bitmap` resampled to `size` pixels with the cubic B-spline of stb_image_resize, the filter
// for enlarging small icons before they are traced. Bilinear enlargement leaves a notch at every
// source pixel along a slanted edge, which the tracer follows; an interpolating cubic
// (Catmull-Rom) rings beside hard edges, and the tracer, which cuts the picture at one level,
// turns those ripples into spikes when an icon's colour lies near that level. The B-spline is
// smooth and never rings. Edges are clamped, colour is resampled premultiplied so transparent
// pixels lend no colour. The result is ARGB32_Premultiplied; a null image when `bitmap` is null,
// `size` is empty or the resampler fails.
QImage resampledCubic(const QImage &bitmap, const QSize &size);

} // namespace nookly
