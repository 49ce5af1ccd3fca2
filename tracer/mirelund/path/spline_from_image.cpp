// Spline of the first shape of a one-bit image: its polygon (walk, staircase removal, penalty
// reduction), smoothed with its corners kept, then fitted between splice points.
#include "mirelund/path/smooth.h"
#include "mirelund/path/spline.h"

namespace mirelund::path::spline {

Spline Spline::from_image(const image::format::BinaryImage &image, bool clockwise, std::size_t max_iterations,
                          double corner_threshold, double outset_ratio, double segment_length,
                          double splice_threshold)
{
    const paths::PathI32 polygon = paths::image_to_path(image, clockwise, CurveMode::Polygon);
    const paths::PathF64 smoothed =
        paths::smooth(polygon, corner_threshold, outset_ratio, segment_length, max_iterations);
    return from_path_f64(smoothed, splice_threshold);
}

} // namespace mirelund::path::spline
