// The pixel indices of one colour cluster, kept as a chain through a link array shared by all
// clusters (one link per pixel), so that merging two clusters appends in constant time and no
// cluster owns an allocation of its own.
// Invariant: starting at `head` and following the links `count - 1` times visits the cluster's
// pixel indices (y * width + x) in the order they joined; links past the last one are not part of
// the chain, so a chain stays valid after it has been appended to another.
#pragma once

#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::cluster {

struct PixelChain {
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::uint32_t count = 0;

    friend bool operator==(const PixelChain &, const PixelChain &) = default;

    template <typename F> void for_each(const std::vector<std::uint32_t> &links, F &&visit) const
    {
        std::uint32_t index = head;
        for (std::uint32_t k = 0; k < count; ++k) {
            visit(index);
            index = links[index];
        }
    }

    void push(std::vector<std::uint32_t> &links, std::uint32_t index)
    {
        if (count == 0)
            head = index;
        else
            links[tail] = index;
        tail = index;
        ++count;
    }

    // Appends `other` after this chain; `other` keeps describing its own pixels.
    void append(std::vector<std::uint32_t> &links, const PixelChain &other)
    {
        if (other.count == 0)
            return;
        if (count == 0)
            head = other.head;
        else
            links[tail] = other.head;
        tail = other.tail;
        count += other.count;
    }

    std::vector<std::uint32_t> to_vector(const std::vector<std::uint32_t> &links) const
    {
        std::vector<std::uint32_t> indices;
        indices.reserve(count);
        for_each(links, [&](std::uint32_t index) { indices.push_back(index); });
        return indices;
    }
};

} // namespace mirelund::color_clusters::cluster
