// Point paths: a list of points in order; a closed path repeats its first point at its end.
// `PathI32` holds pixel corners ((x, y) = top-left corner of pixel (x, y), y downwards);
// `PathF64` holds smoothed outlines in the same coordinates.
#pragma once

#include "mirelund/image.h"
#include "mirelund/path/curve_mode.h"
#include "mirelund/path/point.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirelund::path::paths {

template <typename T> struct Path {
    std::vector<point::Point2<T>> path;

    friend bool operator==(const Path &, const Path &) = default;
};

using PathI32 = Path<std::int32_t>;
using PathF64 = Path<double>;

// SVG data of one closed integer outline, every point moved by `shift` (wrapping): "M" for the
// first point, "L" for every further point but the repeated last one, then "Z", each piece
// followed by a space. Integers are written whole, whatever the precision.
std::string path_i32_to_svg_string(const PathI32 &path, const point::PointI32 &shift);
void append_path_i32_svg(std::string &out, const PathI32 &path, const point::PointI32 &shift);

// The closed outline of the first shape (in row-major order) of `image`, walked clockwise (shape
// on the right on screen) or anticlockwise. `Pixel` gives the raw walk, `Polygon` the walk after
// staircase removal and penalty reduction. An image without set pixels gives an empty path.
// `Spline` is not a mode of this function and is treated as `Polygon`.
PathI32 image_to_path(const image::format::BinaryImage &image, bool clockwise, CurveMode mode);

} // namespace mirelund::path::paths
