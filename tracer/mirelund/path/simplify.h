// Polygon simplification of a raw boundary walk. Input: a closed corner path (first point
// repeated at the end) in pixel-corner coordinates. Output: a closed path whose points are a
// subsequence of the input; the first and the last point always stay.
#pragma once

#include "mirelund/path/paths.h"

namespace mirelund::path::simplify {

// Drops the corners of one-unit steps that turn against the walk's orientation or lie on a
// straight line, judging each point by its neighbours in the input.
paths::PathI32 remove_staircase(const paths::PathI32 &path, bool clockwise);

// Keeps a point only where the chord from the last kept point would pass a point at a penalty
// (squared triangle area over chord length) of 1.0 or more.
paths::PathI32 reduce_by_penalty(const paths::PathI32 &path);

} // namespace mirelund::path::simplify
