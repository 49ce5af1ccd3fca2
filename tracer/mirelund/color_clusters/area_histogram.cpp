#include "mirelund/color_clusters/area_histogram.h"

#include <algorithm>
#include <functional>

namespace mirelund::color_clusters::builder {

void AreaHistogram::push(std::uint32_t area, std::uint32_t cluster)
{
    heap_.push_back(std::uint64_t{area} << 32 | cluster);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
}

std::uint32_t AreaHistogram::take_smallest(std::vector<std::uint32_t> &clusters)
{
    const auto area = static_cast<std::uint32_t>(heap_.front() >> 32);
    while (!heap_.empty() && static_cast<std::uint32_t>(heap_.front() >> 32) == area) {
        clusters.push_back(static_cast<std::uint32_t>(heap_.front()));
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
        heap_.pop_back();
    }
    return area;
}

} // namespace mirelund::color_clusters::builder
