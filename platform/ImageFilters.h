#pragma once

#include <QImage>

// The image filters the trace bridge prepares its canvas with. Hand-written, so that they run
// on any thread without a graphics context and cost the same on every machine.
namespace nookly::imageFilters {

// Gaussian blur whose standard deviation is `sigma` pixels, on premultiplied colour. Beyond the
// image's edge everything is transparent: near the border colour and alpha fall off as they
// blend with it, and the result keeps the image's size (what lies outside is cut away). The
// kernel reaches 3 sigma on either side, its weights normalised over that whole reach, and the
// two directions are filtered one after the other. Returns an ARGB32_Premultiplied copy; the
// image unchanged when `sigma` is not above 0 (or not a number).
QImage gaussianBlur(const QImage &image, double sigma);

// Minimum and maximum filters over a disc: each channel of the result is the darkest (minimum)
// or lightest (maximum) value of that channel over the pixels (x + dx, y + dy) with
// dx² + dy² <= radius². The image is first composited over opaque white, and everything beyond
// its edge counts as white, so the result is opaque. A minimum lets dark strokes grow by the
// radius; a maximum lets the light background grow, thinning them (and whitening a border of
// the radius, where the white beyond the edge reaches in). Returns an ARGB32_Premultiplied
// image; the image unchanged when `radius` is below 1.
QImage morphologyMinimum(const QImage &image, int radius);
QImage morphologyMaximum(const QImage &image, int radius);

} // namespace nookly::imageFilters
