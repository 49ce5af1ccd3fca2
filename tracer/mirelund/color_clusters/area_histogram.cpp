#include "mirelund/color_clusters/area_histogram.h"

#include <algorithm>
#include <functional>

namespace mirelund::color_clusters::builder {

AreaHistogram::AreaHistogram() : buckets_(bucket_count) {}

void AreaHistogram::push(std::uint32_t area, std::uint32_t cluster)
{
    if (area < bucket_count) {
        buckets_[area].push_back(cluster);
        first_bucket_ = std::min(first_bucket_, area);
        ++in_buckets_;
        return;
    }
    heap_.push_back(std::uint64_t{area} << 32 | cluster);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
}

void AreaHistogram::reserve(std::uint32_t area, std::size_t count)
{
    if (area < bucket_count)
        buckets_[area].reserve(count);
}

std::uint32_t AreaHistogram::take_smallest(std::vector<std::uint32_t> &clusters)
{
    if (in_buckets_ != 0) {
        while (buckets_[first_bucket_].empty())
            ++first_bucket_;
        std::vector<std::uint32_t> &bucket = buckets_[first_bucket_];
        // The raster stage pushes in ascending order; only merges can add numbers out of order.
        if (!std::is_sorted(bucket.begin(), bucket.end()))
            std::sort(bucket.begin(), bucket.end());
        in_buckets_ -= bucket.size();
        // On a noisy image the first bucket holds a number for nearly every pixel: handed over
        // rather than copied, and the area, passed for good, gives its memory back at once.
        if (clusters.empty())
            clusters.swap(bucket);
        else
            clusters.insert(clusters.end(), bucket.begin(), bucket.end());
        std::vector<std::uint32_t>().swap(bucket);
        return first_bucket_;
    }
    const auto area = static_cast<std::uint32_t>(heap_.front() >> 32);
    while (!heap_.empty() && static_cast<std::uint32_t>(heap_.front() >> 32) == area) {
        clusters.push_back(static_cast<std::uint32_t>(heap_.front()));
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
        heap_.pop_back();
    }
    return area;
}

} // namespace mirelund::color_clusters::builder
