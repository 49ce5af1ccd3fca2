// Least-squares fit of cubic Bezier segments to a run of points.
// Input: points in order and a maximum distance of any point from the curve. Output: segments
// in order, the first starting at the run's first point and each one ending where the next
// begins; no segment for fewer than two points.
// Invariant: every returned coordinate is finite when the input coordinates are.
#pragma once

#include "mirelund/path/point.h"

#include <span>
#include <vector>

namespace mirelund::path::bezier {

struct CubicSegment {
    point::PointF64 start;
    point::PointF64 control1;
    point::PointF64 control2;
    point::PointF64 end;
};

// Recursive fit: chord-length parameters, a least-squares solve for the two control distances
// along fixed end tangents, a few Newton reparameterisations when the fit is close, and a split
// at the point of largest error otherwise.
std::vector<CubicSegment> fit_cubic_bezier(std::span<const point::PointF64> points, double max_error);

} // namespace mirelund::path::bezier
