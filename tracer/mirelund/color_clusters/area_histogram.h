// The areas still to be visited by the merging stage, smallest first.
// Every (area, cluster) pair records that the cluster had that area at some moment: at the end of
// the raster stage and whenever it grew. An area is one position of the histogram; it is taken
// once, with all its clusters in ascending number order. A cluster whose area has changed since
// its pair was recorded is stale there and the caller skips it, which is exactly what a count of
// zero means in a histogram of counts; so the visits and their order are those of a sorted
// histogram, while the cost grows with the number of pairs instead of clusters times positions.
// Small areas, where nearly all the pairs of a noisy image fall, are buckets of cluster numbers
// taken in area order; larger ones share a min-heap.
#pragma once

#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::builder {

class AreaHistogram {
  public:
    AreaHistogram();

    // Any area may be pushed at any time; a merge only ever pushes areas larger than the one
    // last taken, so the buckets are passed once.
    void push(std::uint32_t area, std::uint32_t cluster);

    // True when no position is left: the last taken area was the last position.
    bool empty() const { return in_buckets_ == 0 && heap_.empty(); }

    // Room for `count` clusters of this area, where it has a bucket.
    void reserve(std::uint32_t area, std::size_t count);

    // Takes the smallest area and appends its clusters, in ascending order, to `clusters`.
    std::uint32_t take_smallest(std::vector<std::uint32_t> &clusters);

    // Areas below this have buckets.
    static constexpr std::uint32_t bucket_count = 1024;

  private:
    std::vector<std::vector<std::uint32_t>> buckets_;
    // No bucket below this one holds a pair.
    std::uint32_t first_bucket_ = 0;
    std::size_t in_buckets_ = 0;
    // (area << 32) | cluster in a min-heap: one order serves both keys.
    std::vector<std::uint64_t> heap_;
};

} // namespace mirelund::color_clusters::builder
