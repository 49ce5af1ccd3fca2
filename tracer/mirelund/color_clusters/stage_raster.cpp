// Stage 1: raster clustering of similar colours.
// Input: the image, pixel by pixel in row-major order, `batch_size` pixels a tick. Output: every
// non-key pixel in a cluster of 4-connected pixels of similar colour; the histogram of areas.
// Invariant: a pixel joins its upper or left neighbour's cluster only when its upper-left
// neighbour has a similar colour too; otherwise it starts a cluster, which a later pixel may
// merge with its neighbours (the smaller cluster moving into the larger).
#include "mirelund/color_clusters/builder_impl.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mirelund::color_clusters::builder {

bool BuilderImpl::tick_raster()
{
    const std::uint64_t total = std::uint64_t{width} * height;
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{next} + batch_size, total);
    std::uint32_t x = width == 0 ? 0 : next % width;
    std::uint32_t y = width == 0 ? 0 : next / width;
    for (std::uint64_t index = next; index < end; ++index) {
        cluster_pixel(static_cast<std::uint32_t>(index), x, y);
        if (++x == width) {
            x = 0;
            ++y;
        }
    }
    if (end < total) {
        next = static_cast<std::uint32_t>(end);
        return false;
    }
    finish_raster();
    return false;
}

void BuilderImpl::cluster_pixel(std::uint32_t index, std::uint32_t x, std::uint32_t y)
{
    const color::Color cur = color_at(index);
    const bool has_up = y > 0;
    const bool has_left = x > 0;
    const bool has_upleft = has_up && has_left;
    const color::Color up = has_up ? color_at(index - width) : color::Color{};
    const color::Color left = has_left ? color_at(index - 1) : color::Color{};
    const color::Color upleft = has_upleft ? color_at(index - width - 1) : color::Color{};
    std::uint32_t up_number = has_up ? cluster_indices[index - width] : 0;
    std::uint32_t left_number = has_left ? cluster_indices[index - 1] : 0;

    if (left_number != up_number && has_left && has_up && same_color_test(left, up) &&
        same_color_test(cur, left) && same_color_test(cur, up)) {
        std::uint32_t survivor;
        if (clusters[up_number].area() < clusters[left_number].area()) {
            transfer_pixels(up_number, left_number);
            survivor = left_number;
        } else {
            transfer_pixels(left_number, up_number);
            survivor = up_number;
            // The newest cluster emptied: its slot goes to the next new cluster.
            if (left_number == next_cluster - 1 && clusters.size() == next_cluster)
                next_cluster = left_number;
        }
        up_number = survivor;
        left_number = survivor;
    }

    if (keyed() && cur == key_color)
        return;

    std::uint32_t number;
    if (has_up && same_color_test(cur, up) && has_upleft && same_color_test(cur, upleft)) {
        number = up_number;
    } else if (has_left && same_color_test(cur, left) && has_upleft && same_color_test(cur, upleft)) {
        number = left_number;
    } else {
        number = next_cluster;
        if (number < clusters.size())
            clusters[number] = cluster::Cluster{};
        else
            clusters.emplace_back();
        ++next_cluster;
    }
    cluster::Cluster &joined = clusters[number];
    joined.indices.push(pixel_links, index);
    joined.sum.add(cur);
    cluster_indices[index] = number;
}

void BuilderImpl::finish_raster()
{
    // The merging reads the colour sums, never the pixels again: their memory goes before the
    // queue of areas is built, where a noisy image reaches its peak.
    std::vector<std::uint8_t>().swap(image.pixels);
    std::vector<std::size_t> counts(AreaHistogram::bucket_count);
    for (const cluster::Cluster &c : clusters)
        if (c.area() < counts.size())
            ++counts[c.area()];
    for (std::uint32_t area = 1; area < counts.size(); ++area)
        area_histogram.reserve(area, counts[area]);
    for (std::uint32_t number = 0; number < clusters.size(); ++number) {
        const cluster::Cluster &c = clusters[number];
        if (c.area() > 0)
            area_histogram.push(static_cast<std::uint32_t>(c.area()), number);
    }
    stage = 2;
    next = 0;
}

} // namespace mirelund::color_clusters::builder
