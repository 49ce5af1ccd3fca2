/*
 * Converts the integer polygon to doubles and marks its corners once, then runs subdivision passes
 * that each return new points with matching corner flags. It stops after max_iterations passes or
 * as soon as a pass reports done.
 */
#include "mirelund/path/smooth.h"

#include "mirelund/path/corners.h"
#include "mirelund/path/subdivide.h"

#include <cstdio>
#include <cstdlib>

namespace mirelund::path::paths {

PathF64 smooth(const PathI32 &path, double corner_threshold, double outset_ratio, double segment_length,
               std::size_t max_iterations)
{
    if (max_iterations == 0) {
        // An internal precondition: no call through the flat interface passes 0.
        std::fputs("assertion failed: max_iterations > 0\n", stderr);
        std::abort();
    }
    std::vector<bool> corners = mark_corners(path, corner_threshold);
    PathF64 points;
    points.path.reserve(path.path.size());
    for (const point::PointI32 &p : path.path)
        points.path.push_back(point::to_f64(p));
    for (std::size_t pass = 0; pass < max_iterations; ++pass) {
        // Points and flags are replaced together, so the flags stay aligned with the points the
        // next pass reads.
        SubdivisionPass result = subdivide_keep_corners(points, corners, outset_ratio, segment_length);
        points = std::move(result.points);
        corners = std::move(result.corners);
        if (result.done)
            break;
    }
    return points;
}

} // namespace mirelund::path::paths
