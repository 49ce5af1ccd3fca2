// Small one-bit and RGBA fixtures, most drawn as text: '#' is a shape pixel, anything else
// background.
#pragma once

#include "mirelund/color.h"
#include "mirelund/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tracer_test {

// Width comes from the first row and every row is read up to that width, so the rows are meant to
// share one length; each '#' sets the pixel, anything else clears it.
inline mirelund::image::format::BinaryImage binary_image(const std::vector<std::string> &rows)
{
    // An empty list gives width 0 and height 0, so both loops are skipped and the image has no
    // pixels.
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    auto image = mirelund::image::format::BinaryImage::new_w_h(width, rows.size());
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < width; ++x)
            image.set_pixel(x, y, rows[y][x] == '#');
    return image;
}

// Sets every pixel of a new width × height colour image to `colour`; a zero width or height leaves
// nothing to set.
inline mirelund::image::format::ColorImage filled(std::size_t width, std::size_t height,
                                                  mirelund::color::Color colour)
{
    auto image = mirelund::image::format::ColorImage::new_w_h(width, height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            image.set_pixel(x, y, colour);
    return image;
}

// Ink ('#') is opaque black, everything else opaque white.
inline std::vector<std::uint8_t> rgba_ink(const std::vector<std::string> &rows)
{
    std::vector<std::uint8_t> pixels;
    for (const std::string &row : rows)
        for (char c : row) {
            // Each character adds four bytes, row after row, so "#." gives 0,0,0,255 then
            // 255,255,255,255; the buffer carries no width of its own.
            const std::uint8_t v = c == '#' ? 0 : 255;
            pixels.insert(pixels.end(), {v, v, v, 255});
        }
    return pixels;
}

} // namespace tracer_test
