// The two raster images of the engine: the RGBA input and the one-bit shape image.
// Coordinates: (x, y) is column x of row y, row-major, y grows downwards.
// Invariant: `pixels` holds exactly width * height pixels (4 bytes each, or one bit each).
#pragma once

#include "mirelund/bit_vector.h"
#include "mirelund/color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelund::image::format {

// RGBA, 8 bits a channel; pixel (x, y) starts at byte (y * width + x) * 4.
struct ColorImage {
    std::vector<std::uint8_t> pixels;
    std::size_t width = 0;
    std::size_t height = 0;

    static ColorImage new_w_h(std::size_t width, std::size_t height);

    // The byte index is checked against `pixels`; out of range throws std::out_of_range.
    color::Color get_pixel(std::size_t x, std::size_t y) const;
    void set_pixel(std::size_t x, std::size_t y, const color::Color &color);
};

// One bit a pixel; a set bit is a shape pixel. Pixel (x, y) is bit y * width + x.
struct BinaryImage {
    BitVector pixels;
    std::size_t width = 0;
    std::size_t height = 0;

    // All bits clear.
    static BinaryImage new_w_h(std::size_t width, std::size_t height);

    // The bit number is checked against the bit count; out of range throws std::out_of_range.
    bool get_pixel(std::size_t x, std::size_t y) const { return pixels.get(y * width + x); }
    void set_pixel(std::size_t x, std::size_t y, bool value) { pixels.set(y * width + x, value); }

    // Any signed coordinate: a pixel outside the image reads as clear.
    bool get_pixel_safe(std::int64_t x, std::int64_t y) const
    {
        if (x < 0 || y < 0 || static_cast<std::uint64_t>(x) >= width ||
            static_cast<std::uint64_t>(y) >= height)
            return false;
        return pixels.get_unchecked(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x));
    }

    // For loops bounded by width and height.
    bool get_pixel_unchecked(std::size_t x, std::size_t y) const
    {
        return pixels.get_unchecked(y * width + x);
    }
    void set_pixel_unchecked(std::size_t x, std::size_t y, bool value)
    {
        pixels.set_unchecked(y * width + x, value);
    }

    friend bool operator==(const BinaryImage &, const BinaryImage &) = default;
};

} // namespace mirelund::image::format
