/*
 * Flags each distinct point of a closed integer polygon whose edge turn reaches the threshold,
 * wrapping around past the repeated end point.
 */
#include "mirelund/path/corners.h"

#include "mirelund/path/angles.h"

#include <cmath>

namespace mirelund::path::paths {

std::vector<bool> mark_corners(const PathI32 &path, double corner_threshold)
{
    const auto &p = path.path;
    if (p.size() < 2)
        return {};
    const std::size_t m = p.size() - 1;
    std::vector<bool> corners(m, false);
    for (std::size_t i = 0; i < m; ++i) {
        // p[m] repeats p[0], so point 0's predecessor is p[m - 1]; a five-point square gives m =
        // 4.
        const point::PointI32 &before = i == 0 ? p[m - 1] : p[i - 1];
        const point::PointI32 &after = i + 1 == m ? p[0] : p[i + 1];
        const double delta = turn_between(point::to_f64(p[i] - before), point::to_f64(after - p[i]));
        corners[i] = std::fabs(delta) >= corner_threshold;
    }
    return corners;
}

} // namespace mirelund::path::paths
