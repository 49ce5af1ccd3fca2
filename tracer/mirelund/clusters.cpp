// 4-connected labelling in one raster pass.
// Input: a one-bit image. Output: its components in label order.
// Invariant: while the pass runs, `labels` holds a valid label for every set pixel visited so
// far (clear pixels keep a stale 0 and are never read); `next` equals the number of slots, or
// one less when the newest slot was emptied by a merge and waits to be reused.
#include "mirelund/clusters.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace mirelund::clusters {

namespace {

template <typename Label> Clusters label_components(const image::format::BinaryImage &image)
{
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    std::vector<Label> labels(width * height, 0);
    Clusters slots;
    Label next = 0;

    auto merge = [&](Label from, Label into) {
        Cluster &source = slots[from];
        Cluster &target = slots[into];
        for (const point::PointI32 &p : source.points)
            labels[static_cast<std::size_t>(p.y) * width + static_cast<std::size_t>(p.x)] = into;
        target.points.insert(target.points.end(), source.points.begin(), source.points.end());
        target.rect.merge(source.rect);
        std::vector<point::PointI32>().swap(source.points);
        source.rect = Rect{};
    };

    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (!image.get_pixel_unchecked(x, y))
                continue;
            const std::size_t index = y * width + x;
            const bool up_set = y > 0 && image.get_pixel_unchecked(x, y - 1);
            const bool left_set = x > 0 && image.get_pixel_unchecked(x - 1, y);
            const Label up = up_set ? labels[index - width] : 0;
            const Label left = left_set ? labels[index - 1] : 0;
            Label label;
            if (up_set && left_set && up != left) {
                if (slots[left].points.size() <= slots[up].points.size()) {
                    merge(left, up);
                    label = up;
                    if (next != 0 && left == next - 1 && slots.size() == next)
                        next = left;
                } else {
                    merge(up, left);
                    label = left;
                }
            } else if (up_set) {
                label = up;
            } else if (left_set) {
                label = left;
            } else {
                if (next < slots.size())
                    slots[next] = Cluster{};
                else
                    slots.emplace_back();
                label = next++;
            }
            labels[index] = label;
            const auto px = static_cast<std::int32_t>(x);
            const auto py = static_cast<std::int32_t>(y);
            slots[label].points.push_back({px, py});
            slots[label].rect.add_x_y(px, py);
        }
    }

    Clusters result;
    for (Cluster &cluster : slots)
        if (!cluster.points.empty())
            result.push_back(std::move(cluster));
    return result;
}

} // namespace

Clusters to_clusters(const image::format::BinaryImage &image)
{
    // A label is only handed out at a set pixel, so the pixel count bounds the labels.
    if (image.width * image.height <= std::numeric_limits<std::uint32_t>::max())
        return label_components<std::uint32_t>(image);
    return label_components<std::uint64_t>(image);
}

} // namespace mirelund::clusters
