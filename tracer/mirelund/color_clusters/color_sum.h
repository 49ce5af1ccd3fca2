// Running colour sum of a set of pixels, whose average is a cluster's colour.
// Invariant: `count` is the number of pixels added; the sums are 64-bit so no image the
// clustering accepts (fewer than 2^32 pixels) can overflow them, nor the count.
#pragma once

#include "mirelund/color.h"

#include <cstdint>

namespace mirelund::color_clusters::cluster {

struct ColorSum {
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;
    std::uint64_t a = 0;
    std::uint32_t count = 0;

    friend bool operator==(const ColorSum &, const ColorSum &) = default;

    void add(const color::Color &c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        ++count;
    }

    void add(const ColorSum &other)
    {
        r += other.r;
        g += other.g;
        b += other.b;
        a += other.a;
        count += other.count;
    }

    // Each channel is sum / count (integer division), kept to its low 8 bits. An empty sum has no
    // average; it gives (0, 0, 0, 0) rather than dividing by zero.
    color::Color average() const
    {
        if (count == 0)
            return {};
        return {static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
                static_cast<std::uint8_t>(b / count), static_cast<std::uint8_t>(a / count)};
    }
};

} // namespace mirelund::color_clusters::cluster
