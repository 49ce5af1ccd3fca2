// Direction angles and turns of the smoothing and spline stages.
// Input: float vectors (y grows downwards). Output: radians; a turn lies in (-pi, pi].
// Invariant: a vector of length 0 gives an angle that is not a number, and every comparison
// with such an angle (or a turn built from it) fails, so it never marks a corner or a splice.
#pragma once

#include "mirelund/path/point.h"

namespace mirelund::path {

// acos of the normalised x, negated when the normalised y has its sign bit set (so -0.0 counts
// as negative: the sign bit, not the comparison, decides).
double signed_angle(const point::PointF64 &v);

// Turn from direction `from` to direction `to`, wrapped into (-pi, pi].
double turn(double from, double to);

// Turn at a point: from the direction of `incoming` to that of `outgoing`.
double turn_between(const point::PointF64 &incoming, const point::PointF64 &outgoing);

} // namespace mirelund::path
