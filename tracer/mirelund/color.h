// Colour value of the RGBA image and of an SVG fill.
// Input: four 8-bit channels. Output: the fill text "#RRGGBB" (alpha is never written).
#pragma once

#include <cstdint>
#include <string>

namespace mirelund::color {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color &, const Color &) = default;

    // Upper-case hexadecimal digits of red, green and blue.
    std::string to_hex_string() const;
};

} // namespace mirelund::color
