// Smoothing of a closed integer polygon into a float outline.
// Input: a closed PathI32 (first point repeated at the end). Output: a closed PathF64.
// Invariant: the corners, marked once on the polygon, never move; every pass at most doubles
// the number of points and at most `max_iterations` passes run.
#pragma once

#include "mirelund/path/paths.h"

#include <cstddef>

namespace mirelund::path::paths {

// `max_iterations` must be at least 1 (every caller passes 10); 0 ends the process.
PathF64 smooth(const PathI32 &path, double corner_threshold, double outset_ratio, double segment_length,
               std::size_t max_iterations);

} // namespace mirelund::path::paths
