// 4-connected labelling in one raster pass.
// Input: a one-bit image. Output: its components in label order, each with its pixels in the
// order they joined (a merged component's pixels follow the survivor's, as they were).
// Invariant: every label is the root of a merge tree whose root is the surviving component;
// `label[i]` of a visited set pixel leads to its component's root, and each root's pixels form
// a chain through `link` from `head` to `tail`. Labels are never reused, which leaves the order
// of the surviving components unchanged: an emptied slot is only ever the newest one.
#include "mirelund/clusters.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace mirelund::clusters {

namespace {

template <typename Index> struct Slot {
    Index parent;
    Index head;
    Index tail;
    std::size_t size;
    Rect rect;
};

template <typename Index, typename Keep>
Clusters label_components(const image::format::BinaryImage &image, const Keep &keep)
{
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    // Read only at set pixels already visited, so they need no initial value.
    const auto label = std::make_unique_for_overwrite<Index[]>(width * height);
    const auto link = std::make_unique_for_overwrite<Index[]>(width * height);
    std::vector<Slot<Index>> slots;

    auto find = [&](Index l) {
        while (slots[l].parent != l) {
            slots[l].parent = slots[slots[l].parent].parent;
            l = slots[l].parent;
        }
        return l;
    };

    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (!image.get_pixel_unchecked(x, y))
                continue;
            const std::size_t index = y * width + x;
            const bool up_set = y > 0 && image.get_pixel_unchecked(x, y - 1);
            const bool left_set = x > 0 && image.get_pixel_unchecked(x - 1, y);
            const Index up = up_set ? find(label[index - width]) : 0;
            const Index left = left_set ? find(label[index - 1]) : 0;
            Index l;
            if (up_set && left_set && up != left) {
                // The smaller component moves into the larger; on a tie left moves into up.
                const bool into_up = slots[left].size <= slots[up].size;
                l = into_up ? up : left;
                Slot<Index> &from = slots[into_up ? left : up];
                Slot<Index> &into = slots[l];
                from.parent = l;
                link[into.tail] = from.head;
                into.tail = from.tail;
                into.size += from.size;
                into.rect.merge(from.rect);
                from.size = 0;
                from.rect = Rect{};
            } else if (up_set) {
                l = up;
            } else if (left_set) {
                l = left;
            } else {
                l = static_cast<Index>(slots.size());
                slots.push_back(Slot<Index>{l, 0, 0, 0, Rect{}});
            }
            label[index] = l;
            Slot<Index> &slot = slots[l];
            if (slot.size == 0)
                slot.head = static_cast<Index>(index);
            else
                link[slot.tail] = static_cast<Index>(index);
            slot.tail = static_cast<Index>(index);
            ++slot.size;
            slot.rect.add_x_y(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        }
    }

    Clusters result;
    for (const Slot<Index> &slot : slots) {
        if (slot.size == 0 || !keep(slot.rect))
            continue;
        Cluster cluster;
        cluster.rect = slot.rect;
        cluster.points.reserve(slot.size);
        Index at = slot.head;
        for (std::size_t i = 0; i < slot.size; ++i, at = link[at])
            cluster.points.push_back(
                {static_cast<std::int32_t>(at % width), static_cast<std::int32_t>(at / width)});
        result.push_back(std::move(cluster));
    }
    return result;
}

template <typename Keep> Clusters label_kept(const image::format::BinaryImage &image, const Keep &keep)
{
    // Pixel indices and labels share one type; a label is only handed out at a set pixel.
    const std::size_t pixels = image.width * image.height;
    if (pixels <= std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1)
        return label_components<std::uint16_t>(image, keep);
    if (pixels <= std::size_t{std::numeric_limits<std::uint32_t>::max()} + 1)
        return label_components<std::uint32_t>(image, keep);
    return label_components<std::uint64_t>(image, keep);
}

} // namespace

Clusters to_clusters(const image::format::BinaryImage &image)
{
    return label_kept(image, [](const Rect &) { return true; });
}

Clusters to_enclosed_clusters(const image::format::BinaryImage &image)
{
    const auto width = static_cast<std::int64_t>(image.width);
    const auto height = static_cast<std::int64_t>(image.height);
    return label_kept(image, [&](const Rect &r) {
        return r.left != 0 && r.top != 0 && r.right != width && r.bottom != height;
    });
}

} // namespace mirelund::clusters
