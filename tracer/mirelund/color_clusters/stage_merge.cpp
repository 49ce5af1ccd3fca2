// Stage 2: hierarchical merging from the smallest area up.
// Input: the clusters of stage 1 and their areas. Output: every cluster with neighbours merged
// into its most similar neighbour; the layers in `clusters_output` in the order decided.
// Invariant: when an area is visited, every smaller cluster has been visited, so a cluster's
// neighbours are at least as large as it and a merge target's new area lies beyond the current
// position. A cluster visited with neighbours is emptied (or kept and never seen again), so
// each pixel is scanned O(log area) times in all.
#include "mirelund/color_clusters/builder_impl.h"

#include <algorithm>

namespace mirelund::color_clusters::builder {

bool BuilderImpl::tick_merge()
{
    const std::uint32_t positions = std::max<std::uint32_t>(1, next / 16);
    for (std::uint32_t k = 0; k < positions; ++k) {
        if (area_histogram.empty()) {
            stage = 3;
            next = 0;
            return false;
        }
        merge_position();
        ++next;
    }
    return false;
}

void BuilderImpl::merge_position()
{
    if (neighbour_seen_.size() != clusters.size())
        neighbour_seen_.assign(clusters.size(), 0);
    position_clusters_.clear();
    const std::uint32_t area = area_histogram.take_smallest(position_clusters_);
    for (const std::uint32_t number : position_clusters_)
        if (clusters[number].area() == area)
            visit(number);
}

void BuilderImpl::visit(std::uint32_t number)
{
    const cluster::Cluster &c = clusters[number];
    const std::uint32_t own = cluster_indices[c.indices.head];
    const color::Color average = c.sum.average();
    collect_neighbours(own, c);
    if (neighbours_.empty()) {
        // The background that absorbed everything closes the output; with keying, so does every
        // shape surrounded by key pixels.
        if (area_histogram.empty() || keyed())
            clusters_output.push_back(number);
        return;
    }
    std::sort(neighbours_.begin(), neighbours_.end());
    pairs_.clear();
    for (const std::uint32_t n : neighbours_)
        pairs_.push_back({n, color_diff(average, clusters[n].sum.average())});
    sort_neighbour_pairs(pairs_);

    const std::uint32_t target = pairs_.front().cluster;
    const bool keep = keep_layer_test(
        c.area(), [&] { return perimeter(own, c); }, pairs_);
    const bool hole = hole_test(pairs_);
    if (keep)
        clusters_output.push_back(number);
    merge_cluster_into(number, target, keep, hole);
    area_histogram.push(static_cast<std::uint32_t>(clusters[target].area()), target);
}

void BuilderImpl::collect_neighbours(std::uint32_t own, const cluster::Cluster &c)
{
    neighbours_.clear();
    ++visit_stamp_;
    auto look = [&](std::uint32_t index) {
        const std::uint32_t n = cluster_indices[index];
        if (n != 0 && n != own && neighbour_seen_[n] != visit_stamp_) {
            neighbour_seen_[n] = visit_stamp_;
            neighbours_.push_back(n);
        }
    };
    c.indices.for_each(pixel_links, [&](std::uint32_t index) {
        const std::uint32_t x = index % width;
        if (index >= width)
            look(index - width);
        if (index + std::uint64_t{width} < std::uint64_t{width} * height)
            look(index + width);
        if (x > 0)
            look(index - 1);
        if (x + 1 < width)
            look(index + 1);
    });
}

// Boundary pixels of the cluster without its holes: set pixels with a clear 4-neighbour, where
// everything outside the image, outside the cluster or in a hole counts as clear.
std::size_t BuilderImpl::perimeter(std::uint32_t own, const cluster::Cluster &c)
{
    if (!c.holes.empty() && hole_marks_.empty())
        hole_marks_.assign(std::size_t{width} * height, 0);
    auto mark_holes = [&](std::uint8_t value) {
        c.holes.for_each(hole_links, [&](std::uint32_t child) {
            clusters[child].indices.for_each(pixel_links,
                                             [&](std::uint32_t index) { hole_marks_[index] = value; });
        });
    };
    mark_holes(1);
    auto set = [&](std::uint32_t index) {
        return cluster_indices[index] == own && (hole_marks_.empty() || hole_marks_[index] == 0);
    };
    std::size_t count = 0;
    c.indices.for_each(pixel_links, [&](std::uint32_t index) {
        if (!set(index))
            return;
        const std::uint32_t x = index % width;
        const bool inner = index >= width && set(index - width) &&
                           index + std::uint64_t{width} < std::uint64_t{width} * height &&
                           set(index + width) && x > 0 && set(index - 1) && x + 1 < width && set(index + 1);
        if (!inner)
            ++count;
    });
    mark_holes(0);
    return count;
}

} // namespace mirelund::color_clusters::builder
