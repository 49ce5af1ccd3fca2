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
    const color::Color average = c.average();
    collect_neighbours(own, c);
    if (neighbours_.empty()) {
        // The background that absorbed everything closes the output; with keying, so does every
        // shape surrounded by key pixels.
        if (area_histogram.empty() || keyed())
            clusters_output.push_back(number);
        return;
    }
    pairs_.clear();
    for (const std::uint32_t n : neighbours_)
        pairs_.push_back({n, color_diff(average, clusters[n].average())});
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

// The distinct neighbour numbers in ascending order. Repeats of the number just seen (the usual
// case along an edge) are skipped at once, the rest by sorting: no mark per cluster is needed.
void BuilderImpl::collect_neighbours(std::uint32_t own, const cluster::Cluster &c)
{
    neighbours_.clear();
    std::uint32_t last = 0;
    auto look = [&](std::uint32_t index) {
        const std::uint32_t n = cluster_indices[index];
        if (n != 0 && n != own && n != last) {
            last = n;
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
    std::sort(neighbours_.begin(), neighbours_.end());
    neighbours_.erase(std::unique(neighbours_.begin(), neighbours_.end()), neighbours_.end());
}

// Boundary pixels of the cluster without its holes: set pixels with a clear 4-neighbour, where
// everything outside the image, outside the cluster or in a hole counts as clear.
std::size_t BuilderImpl::perimeter(std::uint32_t own, const cluster::Cluster &c)
{
    constexpr std::uint8_t member = 1;
    constexpr std::uint8_t in_hole = 2;
    // Key pixels carry number 0 as well without belonging to any cluster, so the members of
    // cluster 0 are marked; every other cluster's members are the pixels carrying its number.
    const bool mark_members = own == 0;
    if ((mark_members || !c.holes.empty()) && pixel_marks_.empty())
        pixel_marks_.assign(std::size_t{width} * height, 0);
    auto for_each_marked = [&](auto &&visit) {
        if (mark_members)
            c.indices.for_each(pixel_links, [&](std::uint32_t index) { visit(index, member); });
        c.holes.for_each(hole_links, [&](std::uint32_t child) {
            clusters[child].indices.for_each(pixel_links,
                                             [&](std::uint32_t index) { visit(index, in_hole); });
        });
    };
    for_each_marked([&](std::uint32_t index, std::uint8_t bit) { pixel_marks_[index] |= bit; });
    auto set = [&](std::uint32_t index) {
        const std::uint8_t marks = pixel_marks_.empty() ? 0 : pixel_marks_[index];
        const bool in_cluster = mark_members ? (marks & member) != 0 : cluster_indices[index] == own;
        return in_cluster && (marks & in_hole) == 0;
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
    for_each_marked([&](std::uint32_t index, std::uint8_t) { pixel_marks_[index] = 0; });
    return count;
}

} // namespace mirelund::color_clusters::builder
