// The child layers recorded as holes of one cluster. Few clusters have any, so the lists live in
// one table shared by all clusters and a cluster holds only the entry it starts at.
// Invariant: entry 0 of the table is never used, so 0 ends a list.
#pragma once

#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::cluster {

struct HoleLink {
    std::uint32_t child = 0;
    std::uint32_t next = 0;
};

struct HoleList {
    std::uint32_t first = 0;

    bool empty() const { return first == 0; }

    // The newest child goes first; the order never matters, the children are a set of pixels.
    void push(std::vector<HoleLink> &table, std::uint32_t child)
    {
        if (table.empty())
            table.emplace_back();
        table.push_back({child, first});
        first = static_cast<std::uint32_t>(table.size() - 1);
    }

    template <typename F> void for_each(const std::vector<HoleLink> &table, F &&visit) const
    {
        for (std::uint32_t at = first; at != 0; at = table[at].next)
            visit(table[at].child);
    }

    // The children in the order they were recorded.
    std::vector<std::uint32_t> to_vector(const std::vector<HoleLink> &table) const
    {
        std::vector<std::uint32_t> children;
        for_each(table, [&](std::uint32_t child) { children.insert(children.begin(), child); });
        return children;
    }
};

} // namespace mirelund::color_clusters::cluster
