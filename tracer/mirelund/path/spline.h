// A chain of cubic Bezier segments: the start point, then for every segment its first control
// point, its second control point and its end point (1 + 3n points). A closed spline ends at its
// start point. Coordinates are those of the pixel corners, as 64-bit floats.
#pragma once

#include "mirelund/image.h"
#include "mirelund/path/paths.h"
#include "mirelund/path/point.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirelund::path::spline {

struct Spline {
    std::vector<point::PointF64> points;

    friend bool operator==(const Spline &, const Spline &) = default;

    // The spline of the first shape of `image`: its polygon, smoothed, cut at splice points and
    // fitted span by span. Thresholds are radians. Defined by the smoothing stage.
    static Spline from_image(const image::format::BinaryImage &image, bool clockwise,
                             std::size_t max_iterations, double corner_threshold, double outset_ratio,
                             double segment_length, double splice_threshold);

    // A closed smoothed outline cut at its splice points, one fitted segment per span.
    // Defined by the smoothing stage.
    static Spline from_path_f64(const paths::PathF64 &path, double splice_threshold);
};

// SVG data of one spline, every point moved by `shift`: "M x y " then "C" and six numbers per
// segment, then "Z ". Fewer than 4 points give no text. A length other than 1 + 3n throws
// std::logic_error; a precision of NumberFormat::max_precision or more throws std::out_of_range.
std::string spline_to_svg_string(const Spline &spline, const point::PointF64 &shift,
                                 std::optional<std::uint32_t> precision);
void append_spline_svg(std::string &out, const Spline &spline, const point::PointF64 &shift,
                       std::optional<std::uint32_t> precision);

} // namespace mirelund::path::spline
