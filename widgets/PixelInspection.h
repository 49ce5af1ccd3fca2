#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>

namespace nookly {

struct IconCandidate;

// The pixel inspection shows an icon as the display renders it, enlarged so every display pixel
// becomes a block: first the icon is rendered at its size in display pixels, then that bitmap is
// enlarged without interpolation.

// The two bitmap sizes for an icon of `iconPoints` (its menu-bar size): `display` is the icon in
// display pixels (at least 1 × 1), `zoomed` the enlargement (never smaller than `display`).
// A display scale that is not positive counts as 2. A zoom that is not a positive number adds
// nothing to the display size; a huge zoom is held so the longer zoomed side stays within
// kLargestZoomedSide.
struct PixelInspectionSizes {
    QSize display;
    QSize zoomed;
    friend bool operator==(const PixelInspectionSizes &, const PixelInspectionSizes &) = default;
};
PixelInspectionSizes pixelInspectionSizes(const QSizeF &iconPoints, double zoom, double displayScale);

// The zoom actually drawn for a stored `zoom`, under the same limits: 0 for values that are not
// positive numbers, at most kLargestZoomedSide over the icon's longer side.
double drawnInspectionZoom(const QSizeF &iconPoints, double zoom);

// Room for the tallest bar drawn (128 points) at 16× of its square icon; more only costs memory.
inline constexpr int kLargestZoomedSide = 2048;

// The enlarged bitmap of `candidate` at menu-bar height `pointSize` (a stored size out of range
// is drawn as the status item draws it). Untinted; a template icon carries the text "template"
// = "true", and the caller tints it. A null image when a bitmap cannot be made.
QImage pixelInspectionImage(const IconCandidate &candidate, double pointSize, double zoom, bool isTemplate,
                            double displayScale);

// What the inspection view draws, at the screen's own device pixels: the icon as `displayScale`
// renders it, every one of its pixels a square block of the same whole number of device pixels,
// about `zoom` × `displayScale` / (display pixels per point) of them, so the blocks keep one size
// at a fractional scale too (enlarging the zoomed bitmap of pixelInspectionImage once more by 1.5
// would make them 7 and 8 pixels wide by turns). Its device pixel ratio is `displayScale`; a
// null image when a bitmap cannot be made. The longer side stays within
// kLargestZoomedSide points and kLargestDrawnSide device pixels.
QImage pixelInspectionBlocks(const IconCandidate &candidate, double pointSize, double zoom, bool isTemplate,
                             double displayScale);
inline constexpr int kLargestDrawnSide = 8192;

// The side of one block of pixelInspectionBlocks, in device pixels, for the given sizes.
int inspectionBlockSide(const PixelInspectionSizes &sizes, double displayScale);

// `source` stretched whole onto a new transparent ARGB32_Premultiplied bitmap of the given
// pixels (each at least 1, at most kLargestZoomedSide), smoothly or nearest-neighbour. A null
// image when the bitmap cannot be made.
QImage rasterize(const QImage &source, int pixelWidth, int pixelHeight, Qt::TransformationMode mode);

} // namespace nookly
