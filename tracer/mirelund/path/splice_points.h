// Splice points of a closed smoothed outline: where one fitted cubic segment ends and the next
// begins. Input: a closed PathF64 p0 ... p(n-1) (p(n-1) = p0). Output: n - 1 flags.
// Invariant: between two consecutive flagged points the outline turns one way only and by less
// than the threshold (radians) in total.
#pragma once

#include "mirelund/path/paths.h"

#include <vector>

namespace mirelund::path::spline {

std::vector<bool> mark_splice_points(const paths::PathF64 &path, double splice_threshold);

} // namespace mirelund::path::spline
