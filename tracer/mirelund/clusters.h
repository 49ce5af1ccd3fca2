// Connected components of a one-bit image and the outlines of one component.
// Input: a BinaryImage (set bit = shape). Output: the 4-connected components (up, down, left,
// right; a diagonal contact never joins) in label order, each with its pixels in the order they
// joined and its bounding rectangle; per component, a compound path in image coordinates.
// Pixel coordinates: (x, y) = column x of row y; outline points are pixel corners.
#pragma once

#include "mirelund/image.h"
#include "mirelund/path/compound.h"
#include "mirelund/path/curve_mode.h"
#include "mirelund/path/paths.h"
#include "mirelund/path/point.h"
#include "mirelund/path/spline.h"
#include "mirelund/rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelund::clusters {

using path::CurveMode;

struct Cluster {
    std::vector<point::PointI32> points;
    Rect rect;

    // The compound path of this component: its outline clockwise, then its holes anticlockwise.
    // Thresholds in radians.
    path::compound::CompoundPath to_compound_path(CurveMode mode, std::size_t max_iterations,
                                                  double corner_threshold, double segment_length,
                                                  double splice_threshold) const;

    // The compound path of the set pixels of `image`, every point moved by `offset`.
    static path::compound::CompoundPath image_to_compound_path(const point::PointI32 &offset,
                                                               const image::format::BinaryImage &image,
                                                               CurveMode mode, std::size_t max_iterations,
                                                               double corner_threshold, double segment_length,
                                                               double splice_threshold);

    // The outlines of `image`: the shape with its holes filled, then every hole (a background
    // component that touches no border), in label order. Empty outlines are left out.
    static std::vector<path::paths::PathI32> image_to_paths(const image::format::BinaryImage &image,
                                                            CurveMode mode);
    // The same as splines; splines of fewer than 4 points are left out.
    static std::vector<path::spline::Spline> image_to_splines(const image::format::BinaryImage &image,
                                                              std::size_t max_iterations,
                                                              double corner_threshold, double segment_length,
                                                              double splice_threshold);
};

// The non-empty components in label order. Labels are handed out in one raster pass; where two
// components meet, the one with fewer pixels joins the other (on a tie, left joins up), and a
// slot emptied by the newest label is taken by the next new component. Labels are as wide as the
// image needs, so any image that fits in memory can be labelled.
using Clusters = std::vector<Cluster>;
Clusters to_clusters(const image::format::BinaryImage &image);

// The compound path (`Cluster::to_compound_path`) of every component of `to_clusters` with at
// least `min_pixels` pixels, in the same order, without building the components' pixel lists.
std::vector<path::compound::CompoundPath> to_compound_paths(const image::format::BinaryImage &image,
                                                            std::uint64_t min_pixels, CurveMode mode,
                                                            std::size_t max_iterations,
                                                            double corner_threshold, double segment_length,
                                                            double splice_threshold);

} // namespace mirelund::clusters
