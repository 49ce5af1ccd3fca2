// Outline of a colour cluster. Input: a cluster and the clustering result it belongs to.
// Output: its compound path, component by component in label order, in image coordinates.
#include "mirelund/color_clusters/cluster.h"

#include "mirelund/clusters.h"
#include "mirelund/color_clusters/container.h"

namespace mirelund::color_clusters::cluster {

image::format::BinaryImage to_image_with_hole(const Cluster &cluster, const container::ClustersView &view,
                                              bool hole)
{
    const Rect &rect = cluster.rect;
    auto image = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(rect.width()),
                                                     static_cast<std::size_t>(rect.height()));
    const std::size_t width = view.width;
    auto set = [&](std::uint32_t index, bool value) {
        image.set_pixel(index % width - static_cast<std::size_t>(rect.left),
                        index / width - static_cast<std::size_t>(rect.top), value);
    };
    cluster.indices.for_each(view.pixel_links, [&](std::uint32_t index) { set(index, true); });
    if (hole)
        for (std::uint32_t child : cluster.holes)
            view.clusters.at(child).indices.for_each(view.pixel_links,
                                                     [&](std::uint32_t index) { set(index, false); });
    return image;
}

path::compound::CompoundPath Cluster::to_compound_path(const container::ClustersView &view, bool hole,
                                                       path::CurveMode mode, std::size_t max_iterations,
                                                       double corner_threshold, double segment_length,
                                                       double splice_threshold) const
{
    const image::format::BinaryImage image = to_image_with_hole(*this, view, hole);
    path::compound::CompoundPath result;
    for (const clusters::Cluster &component : clusters::to_clusters(image)) {
        const Rect &r = component.rect;
        auto part = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(r.width()),
                                                        static_cast<std::size_t>(r.height()));
        for (const point::PointI32 &p : component.points)
            part.set_pixel(static_cast<std::size_t>(p.x - r.left), static_cast<std::size_t>(p.y - r.top),
                           true);
        const point::PointI32 offset{r.left + rect.left, r.top + rect.top};
        path::compound::CompoundPath paths = clusters::Cluster::image_to_compound_path(
            offset, part, mode, max_iterations, corner_threshold, segment_length, splice_threshold);
        for (auto &element : paths.paths)
            result.paths.push_back(std::move(element));
    }
    return result;
}

} // namespace mirelund::color_clusters::cluster
