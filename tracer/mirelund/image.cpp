/*
 * Creates images and reads or writes single RGBA pixels. Both accessors compute the byte offset (y
 * * width + x) * 4 and throw std::out_of_range unless all four bytes lie inside pixels.
 */
#include "mirelund/image.h"

#include <stdexcept>

namespace mirelund::image::format {

ColorImage ColorImage::new_w_h(std::size_t width, std::size_t height)
{
    ColorImage image;
    // Every byte starts at 0, so a new image is transparent black.
    image.pixels.assign(width * height * 4, 0);
    image.width = width;
    image.height = height;
    return image;
}

color::Color ColorImage::get_pixel(std::size_t x, std::size_t y) const
{
    const std::size_t index = (y * width + x) * 4;
    // Checking the bytes left as well as the start keeps a vector whose size is not a multiple of
    // 4 from being read past its end. x is not compared with width, so an x past a row's end
    // addresses the next row.
    if (index >= pixels.size() || pixels.size() - index < 4)
        throw std::out_of_range("pixel index out of range");
    return {pixels[index], pixels[index + 1], pixels[index + 2], pixels[index + 3]};
}

void ColorImage::set_pixel(std::size_t x, std::size_t y, const color::Color &color)
{
    const std::size_t index = (y * width + x) * 4;
    if (index >= pixels.size() || pixels.size() - index < 4)
        throw std::out_of_range("pixel index out of range");
    pixels[index] = color.r;
    pixels[index + 1] = color.g;
    pixels[index + 2] = color.b;
    pixels[index + 3] = color.a;
}

BinaryImage BinaryImage::new_w_h(std::size_t width, std::size_t height)
{
    return BinaryImage{BitVector(width * height), width, height};
}

} // namespace mirelund::image::format
