// Running colour sum of a set of pixels, whose average is a cluster's colour.
// Invariant: `count` is the number of pixels added. Each channel sum is 40 bits wide (a 32-bit
// low part and an 8-bit high part), enough for 255 times any pixel count the clustering accepts
// (fewer than 2^32), in 20 bytes instead of 40: one sum per cluster and pixel on a noisy image.
// Alpha is not summed: no test of the clustering reads it and no output writes it.
#pragma once

#include "mirelund/color.h"

#include <cstdint>

namespace mirelund::color_clusters::cluster {

struct ColorSum {
    std::uint32_t low[3] = {};
    std::uint8_t high[3] = {};
    std::uint32_t count = 0;

    friend bool operator==(const ColorSum &, const ColorSum &) = default;

    std::uint64_t channel(int k) const { return std::uint64_t{high[k]} << 32 | low[k]; }

    void add(const color::Color &c)
    {
        add_to(0, c.r);
        add_to(1, c.g);
        add_to(2, c.b);
        ++count;
    }

    void add(const ColorSum &other)
    {
        for (int k = 0; k < 3; ++k)
            add_to(k, other.channel(k));
        count += other.count;
    }

    // Each channel is sum / count (integer division), kept to its low 8 bits; the average is
    // opaque. An empty sum has no average; it gives (0, 0, 0, 0) rather than dividing by zero.
    color::Color average() const
    {
        if (count == 0)
            return {};
        return {quotient(0), quotient(1), quotient(2), 255};
    }

  private:
    void add_to(int k, std::uint64_t value)
    {
        const std::uint64_t sum = channel(k) + value;
        low[k] = static_cast<std::uint32_t>(sum);
        high[k] = static_cast<std::uint8_t>(sum >> 32);
    }

    // A 32-bit division where the sum allows it, which is nearly always.
    std::uint8_t quotient(int k) const
    {
        if (high[k] == 0)
            return static_cast<std::uint8_t>(low[k] / count);
        return static_cast<std::uint8_t>(channel(k) / count);
    }
};

} // namespace mirelund::color_clusters::cluster
