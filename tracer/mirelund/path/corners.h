// Corner marking of a closed integer polygon, the input of the smoothing.
// Input: a closed path p0 ... p(n-1) with p(n-1) = p0. Output: one flag per distinct point
// (n - 1 flags). Invariant: a point is a corner when the turn between its incoming and outgoing
// edges is at least the threshold in absolute value (radians); a zero-length edge never is.
#pragma once

#include "mirelund/path/paths.h"

#include <vector>

namespace mirelund::path::paths {

std::vector<bool> mark_corners(const PathI32 &path, double corner_threshold);

} // namespace mirelund::path::paths
