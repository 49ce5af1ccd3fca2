/*
 * Runs one smoothing pass over a closed outline, putting a point after the start of each segment
 * longer than `segment_length`. The new point sits at the segment's midpoint, pushed away from the
 * midpoint of the points just outside the segment. No point is added when the segment lies beside
 * one at least twice as long, or when both of its ends are corners. The pass also reports whether
 * every added point already lies within the segment length of both ends.
 */
#include "mirelund/path/subdivide.h"

#include <cstddef>

namespace mirelund::path::paths {

namespace {
constexpr double epsilon = 2.220446049250313e-16;
}

SubdivisionPass subdivide_keep_corners(const PathF64 &points, const std::vector<bool> &corners,
                                       double outset_ratio, double segment_length)
{
    SubdivisionPass pass;
    const auto &p = points.path;
    if (p.empty())
        return pass;
    // m counts the distinct points, because the last point repeats the first. A one-point path
    // gives m = 0, so the loop never runs and the result stays empty.
    const std::size_t m = p.size() - 1;
    pass.points.path.reserve(2 * m + 1);
    pass.corners.reserve(2 * m);
    for (std::size_t i = 0; i < m; ++i) {
        const bool corner_i = i < corners.size() && corners[i];
        pass.points.path.push_back(p[i]);
        pass.corners.push_back(corner_i);
        // Wraps the index: with m = 4, i = 3 gives j = 0.
        const std::size_t j = (i + 1) % m;
        const double length = point::norm(p[i] - p[j]);
        if (length <= segment_length)
            continue;
        // prev and next are the points just outside the segment, wrapped the same way: with m = 4,
        // i = 0 gives prev = 3, and j = 3 gives next = 0.
        std::size_t prev = i == 0 ? m - 1 : i - 1;
        std::size_t next = j + 1 == m ? 0 : j + 1;
        // A segment beside one at least twice as long stays straight.
        if (point::norm(p[prev] - p[i]) / length >= 2.0 || point::norm(p[next] - p[j]) / length >= 2.0)
            continue;
        const bool corner_j = j < corners.size() && corners[j];
        // A corner end stands in for its outer neighbour, so the bulge is measured against the
        // corner itself and the corner stays sharp.
        if (corner_i)
            prev = i;
        if (corner_j)
            next = j;
        // With both ends corners, mid2 would equal mid and the plain midpoint would be added, so
        // the segment is left straight.
        if (corner_i && corner_j)
            continue;
        const point::PointF64 mid = (p[i] + p[j]) * 0.5;
        const point::PointF64 mid2 = (p[prev] + p[next]) * 0.5;
        const point::PointF64 d = mid - mid2;
        const double d_length = point::norm(d);
        // For example, with d_length = 2 and outset_ratio = 8, the point moves 0.25 from mid along
        // d.
        const double outset = d_length / outset_ratio;
        // A near-zero outset uses mid directly, which avoids dividing by a zero d_length.
        const point::PointF64 inserted = outset < epsilon ? mid : mid + (d / d_length) * outset;
        pass.points.path.push_back(inserted);
        pass.corners.push_back(false);
        if (!(point::norm(p[i] - inserted) <= segment_length &&
              point::norm(p[j] - inserted) <= segment_length))
            pass.done = false;
    }
    // Closes the output path again; it is empty only when m = 0.
    if (!pass.points.path.empty())
        pass.points.path.push_back(pass.points.path.front());
    return pass;
}

} // namespace mirelund::path::paths
