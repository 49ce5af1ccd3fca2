// Running colour sums of a set of pixels, whose average is a cluster's colour.
// Each channel sum is 40 bits wide (a 32-bit low part and an 8-bit high part), enough for 255
// times any pixel count the clustering accepts (fewer than 2^32): a noisy image starts about one
// cluster per pixel, so the sums take 16 bytes instead of 32. Alpha is not summed: no test of the
// clustering reads it and no output writes it.
#pragma once

#include "mirelund/color.h"

#include <cstdint>

namespace mirelund::color_clusters::cluster {

// The red, green and blue sums without their pixel count.
struct ChannelSums {
    std::uint32_t low[3] = {};
    std::uint8_t high[3] = {};

    friend bool operator==(const ChannelSums &, const ChannelSums &) = default;

    std::uint64_t channel(int k) const { return std::uint64_t{high[k]} << 32 | low[k]; }

    void add(const color::Color &c)
    {
        set(0, channel(0) + c.r);
        set(1, channel(1) + c.g);
        set(2, channel(2) + c.b);
    }

    void add(const ChannelSums &other)
    {
        for (int k = 0; k < 3; ++k)
            set(k, channel(k) + other.channel(k));
    }

    // `other` must be part of these sums.
    void subtract(const ChannelSums &other)
    {
        for (int k = 0; k < 3; ++k)
            set(k, channel(k) - other.channel(k));
    }

    // Each channel is sum / count (integer division), kept to its low 8 bits; the average is
    // opaque. No pixels have no average: (0, 0, 0, 0) rather than a division by zero.
    color::Color average(std::uint32_t count) const
    {
        if (count == 0)
            return {};
        return {quotient(0, count), quotient(1, count), quotient(2, count), 255};
    }

  private:
    void set(int k, std::uint64_t sum)
    {
        low[k] = static_cast<std::uint32_t>(sum);
        high[k] = static_cast<std::uint8_t>(sum >> 32);
    }

    // A 32-bit division where the sum allows it, which is nearly always.
    std::uint8_t quotient(int k, std::uint32_t count) const
    {
        if (high[k] == 0)
            return static_cast<std::uint8_t>(low[k] / count);
        return static_cast<std::uint8_t>(channel(k) / count);
    }
};

// Sums with their pixel count.
struct ColorSum {
    ChannelSums channels;
    std::uint32_t count = 0;

    friend bool operator==(const ColorSum &, const ColorSum &) = default;

    void add(const color::Color &c)
    {
        channels.add(c);
        ++count;
    }

    void add(const ColorSum &other)
    {
        channels.add(other.channels);
        count += other.count;
    }

    // `other` must be part of this sum.
    void subtract(const ColorSum &other)
    {
        channels.subtract(other.channels);
        count -= other.count;
    }

    color::Color average() const { return channels.average(count); }
};

} // namespace mirelund::color_clusters::cluster
