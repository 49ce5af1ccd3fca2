// The clustering's state and its two moves between clusters.
// Input: the settings with their tests. Output, once `tick` reports completion: the clusters,
// the cluster number of every pixel and the layers in the order they were decided.
#include "mirelund/color_clusters/builder_impl.h"

#include <utility>

namespace mirelund::color_clusters::builder {

BuilderImpl::BuilderImpl(Builder builder)
    : Builder(std::move(builder)), width(static_cast<std::uint32_t>(image.width)),
      height(static_cast<std::uint32_t>(image.height))
{
    const std::size_t count = std::size_t{width} * height;
    // Growing the cluster list by doubling would copy it and touch twice its memory; the number
    // of clusters stage 1 can start is known from the colours alone.
    clusters.reserve(1 + count_cluster_starts());
    clusters.emplace_back();
    cluster_indices.assign(count, 0);
    pixel_links.assign(count, 0);
}

// The pixels for which stage 1 starts a cluster: the join rule fails and the pixel is no key.
// The rule reads colours only, so this bounds the clusters before any is made.
std::size_t BuilderImpl::count_cluster_starts() const
{
    std::size_t starts = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t index = y * width + x;
            const color::Color cur = color_at(index);
            if (keyed() && cur == key_color)
                continue;
            if (x > 0 && y > 0 && same_color_test(cur, color_at(index - width - 1)) &&
                (same_color_test(cur, color_at(index - width)) || same_color_test(cur, color_at(index - 1))))
                continue;
            ++starts;
        }
    }
    return starts;
}

bool BuilderImpl::tick()
{
    switch (stage) {
    case 1:
        return tick_raster();
    case 2:
        return tick_merge();
    default:
        return true;
    }
}

container::ClustersView BuilderImpl::result()
{
    container::ClustersView view;
    view.pixels = std::move(image.pixels);
    view.clusters = std::move(clusters);
    view.cluster_indices = std::move(cluster_indices);
    view.pixel_links = std::move(pixel_links);
    view.hole_links = std::move(hole_links);
    view.kept_sums = std::move(kept_sums);
    view.clusters_output = std::move(clusters_output);
    view.width = width;
    view.height = height;
    return view;
}

std::optional<color::Color> BuilderImpl::pixel_color_at(std::int64_t x, std::int64_t y) const
{
    if (x < 0 || y < 0 || image.pixels.empty())
        return std::nullopt;
    // Beyond the end of the pixels, not beyond the row: an x past the width reads the next row.
    const auto index = static_cast<std::uint64_t>(y) * width + static_cast<std::uint64_t>(x);
    if (index >= std::uint64_t{width} * height)
        return std::nullopt;
    return color_at(static_cast<std::uint32_t>(index));
}

void BuilderImpl::transfer_pixels(std::uint32_t from, std::uint32_t to)
{
    cluster::Cluster &source = clusters[from];
    cluster::Cluster &target = clusters[to];
    source.indices.for_each(pixel_links, [&](std::uint32_t index) { cluster_indices[index] = to; });
    target.indices.append(pixel_links, source.indices);
    target.sum.add(source.sum);
    source.indices = {};
    source.sum = {};
}

void BuilderImpl::merge_cluster_into(std::uint32_t from, std::uint32_t to, bool keep, bool hole)
{
    if (!keep) {
        // The fill of the two together: both sums, less both clusters' kept layers.
        if (clusters[from].kept != 0) {
            add_kept(to, kept_sums[clusters[from].kept]);
            clusters[from].kept = 0;
        }
        transfer_pixels(from, to);
        return;
    }
    // The parent's fill leaves out the layer's pixels: its sum grows by them, its kept sum too.
    add_kept(to, clusters[from].total());
    // A kept layer stays complete (its chain and sum), while its pixels now carry the parent's
    // number, so it never counts as anyone's neighbour again.
    const cluster::PixelChain own_indices = clusters[from].indices;
    const cluster::ChannelSums own_sum = clusters[from].sum;
    transfer_pixels(from, to);
    clusters[from].indices = own_indices;
    clusters[from].sum = own_sum;
    if (hole)
        clusters[to].holes.push(hole_links, from);
}

void BuilderImpl::add_kept(std::uint32_t to, cluster::ColorSum sum)
{
    cluster::Cluster &target = clusters[to];
    if (target.kept != 0) {
        kept_sums[target.kept].add(sum);
        return;
    }
    if (kept_sums.empty())
        kept_sums.emplace_back();
    target.kept = static_cast<std::uint32_t>(kept_sums.size());
    kept_sums.push_back(sum);
}

} // namespace mirelund::color_clusters::builder
