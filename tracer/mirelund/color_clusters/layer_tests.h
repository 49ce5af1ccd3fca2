// The four tests that decide the clustering: same colour, colour difference, keep as a layer,
// record as a hole. Built once from the runner's settings.
#pragma once

#include "mirelund/color.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace mirelund::color_clusters::builder {

// A neighbouring cluster and its colour difference from the cluster being visited.
struct NeighbourPair {
    std::uint32_t cluster = 0;
    std::int32_t difference = 0;

    friend bool operator==(const NeighbourPair &, const NeighbourPair &) = default;
};

// Orders the pairs of a visit, given in ascending cluster number, by the key
// cluster + 65,535 x difference (65,535, not 65,536; equal keys keep their order), so a
// neighbour with a number above 65,535 can lose to one that differs more.
// The pairs arrive in ascending, distinct cluster numbers, so ordering equal keys by number keeps
// their order without the buffer a stable sort takes on every visit.
inline void sort_neighbour_pairs(std::vector<NeighbourPair> &pairs)
{
    constexpr std::int64_t weight = 65535;
    std::sort(pairs.begin(), pairs.end(), [](const NeighbourPair &a, const NeighbourPair &b) {
        const std::int64_t key_a = a.cluster + weight * a.difference;
        const std::int64_t key_b = b.cluster + weight * b.difference;
        return key_a != key_b ? key_a < key_b : a.cluster < b.cluster;
    });
}

// Red, green and blue agree after dropping `shift` low bits (taken modulo 8), within `tolerance`;
// alpha is ignored.
struct SameColorTest {
    std::int32_t shift = 0;
    std::int32_t tolerance = 1;

    bool operator()(const color::Color &c1, const color::Color &c2) const
    {
        const int s = shift & 7;
        return std::abs((c1.r >> s) - (c2.r >> s)) <= tolerance &&
               std::abs((c1.g >> s) - (c2.g >> s)) <= tolerance &&
               std::abs((c1.b >> s) - (c2.b >> s)) <= tolerance;
    }
};

// Sum of the absolute red, green and blue differences.
struct ColorDiff {
    std::int32_t operator()(const color::Color &c1, const color::Color &c2) const
    {
        return std::abs(c1.r - c2.r) + std::abs(c1.g - c2.g) + std::abs(c1.b - c2.b);
    }
};

// A cluster stays a layer of its own when its area lies strictly between the bounds, it is not
// thinner than its outline (unless there is no lower bound) and it differs from its most similar
// neighbour by more than `layer_diff`. The perimeter is asked for only when it decides.
struct KeepLayerTest {
    std::size_t min_area = 0;
    std::size_t max_area = 0;
    std::int32_t layer_diff = 16;

    template <typename Perimeter>
    bool operator()(std::size_t area, Perimeter &&perimeter, std::span<const NeighbourPair> pairs) const
    {
        if (!(min_area < area && area < max_area))
            return false;
        if (pairs.empty() || pairs.front().difference <= layer_diff)
            return false;
        return min_area == 0 || area > perimeter();
    }
};

// A kept cluster with at most this many neighbours is recorded as a hole of the one it joins.
struct HoleTest {
    std::size_t hole_neighbours = 1;

    bool operator()(std::span<const NeighbourPair> pairs) const { return pairs.size() <= hole_neighbours; }
};

} // namespace mirelund::color_clusters::builder
