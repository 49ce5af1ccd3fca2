// One cubic segment for one span of a smoothed outline.
// Input: the span's points q0 ... q(r-1), r >= 2. Output: start, first control point, second
// control point and end; start and end are the span's own end points.
// Invariant: the control polygon turns the same way at the start and at the first control point
// (crossed controls that would make the segment loop are moved to a single point).
#pragma once

#include "mirelund/path/point.h"

#include <array>
#include <span>

namespace mirelund::path::spline {

// Four points (0, 0) when the curve fitter gives no segment.
std::array<point::PointF64, 4> fit_span_bezier(std::span<const point::PointF64> points);

} // namespace mirelund::path::spline
