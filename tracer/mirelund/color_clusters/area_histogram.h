// The areas still to be visited by the merging stage, smallest first.
// Every (area, cluster) pair records that the cluster had that area at some moment: at the end of
// the raster stage and whenever it grew. An area is one position of the histogram; it is taken
// once, with all its clusters in ascending number order. A cluster whose area has changed since
// its pair was recorded is stale there and the caller skips it, which is exactly what a count of
// zero means in a histogram of counts; so the visits and their order are those of a sorted
// histogram, while the cost grows with the number of pairs instead of clusters times positions.
#pragma once

#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::builder {

class AreaHistogram {
  public:
    // Areas pushed after an area has been taken must be larger than it (a merge only grows).
    void push(std::uint32_t area, std::uint32_t cluster);

    // True when no position is left: the last taken area was the last position.
    bool empty() const { return heap_.empty(); }

    // Takes the smallest area and appends its clusters, in ascending order, to `clusters`.
    std::uint32_t take_smallest(std::vector<std::uint32_t> &clusters);

  private:
    // (area << 32) | cluster in a min-heap: one order serves both keys.
    std::vector<std::uint64_t> heap_;
};

} // namespace mirelund::color_clusters::builder
