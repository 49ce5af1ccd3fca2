// One smoothing pass over a closed float outline, keeping its corners in place.
// Input: a closed path p0 ... p(n-1) (p(n-1) = p0) and its n - 1 corner flags. Output: the new
// closed path, its corner flags (one per distinct point) and whether the pass is the last one
// needed. Invariant: input points and their flags are kept in order; at most one new point,
// never a corner, is inserted after each of them.
#pragma once

#include "mirelund/path/paths.h"

#include <vector>

namespace mirelund::path::paths {

struct SubdivisionPass {
    PathF64 points;
    std::vector<bool> corners;
    // True when every inserted point is within the segment length of both its neighbours.
    bool done = true;
};

SubdivisionPass subdivide_keep_corners(const PathF64 &points, const std::vector<bool> &corners,
                                       double outset_ratio, double segment_length);

} // namespace mirelund::path::paths
