/*
 * Checks the memory layout of the two raster formats and the shape negative. Colour images hold
 * four bytes per pixel in row-major order. Binary images pack one bit per pixel, row after row,
 * into 32-bit words with the least significant bit first. Negation flips only the bits that belong
 * to pixels.
 */
#include "mirelund/image.h"
#include "mirelund/shape/operations.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using mirelund::color::Color;
using mirelund::image::format::BinaryImage;
using mirelund::image::format::ColorImage;

TEST(ColorImage, PixelsAreRowMajorFourBytesEach)
{
    // Pixel (x, y) of a 3 x 2 image starts at byte (y * 3 + x) * 4. So (1, 0) starts at byte 4,
    // with its fourth channel at byte 7, and (0, 1) starts at byte 12.
    ColorImage image = ColorImage::new_w_h(3, 2);
    image.set_pixel(1, 0, Color{1, 2, 3, 4});
    image.set_pixel(0, 1, Color{5, 6, 7, 8});
    EXPECT_EQ(image.pixels[4], 1);
    EXPECT_EQ(image.pixels[7], 4);
    EXPECT_EQ(image.pixels[12], 5);
    EXPECT_EQ(image.get_pixel(0, 1), (Color{5, 6, 7, 8}));
    EXPECT_EQ(image.get_pixel(2, 1), (Color{0, 0, 0, 0}));
    EXPECT_THROW(image.get_pixel(0, 2), std::out_of_range);
    EXPECT_THROW(image.set_pixel(3, 1, Color{}), std::out_of_range);
}

TEST(BinaryImage, BitNumberingIsLeastSignificantFirstInThirtyTwoBitWords)
{
    // 33 x 2 = 66 bits need three words. Pixel (0, 1) is bit 1 * 33 + 0 = 33, which is bit 1 of
    // word 1.
    BinaryImage image = BinaryImage::new_w_h(33, 2);
    image.set_pixel(0, 1, true);
    ASSERT_EQ(image.pixels.words().size(), 3u);
    EXPECT_EQ(image.pixels.words()[1], 1u << 1);
    EXPECT_TRUE(image.get_pixel(0, 1));
    EXPECT_FALSE(image.get_pixel(1, 1));
    image.set_pixel(0, 1, false);
    EXPECT_EQ(image.pixels.words()[1], 0u);
    EXPECT_THROW(image.get_pixel(0, 2), std::out_of_range);
    // The safe reader returns false outside the image where get_pixel throws.
    EXPECT_FALSE(image.get_pixel_safe(-1, 0));
    EXPECT_FALSE(image.get_pixel_safe(33, 0));
}

TEST(BinaryImage, NegativeInvertsEveryPixelAndOnlyThose)
{
    BinaryImage image = BinaryImage::new_w_h(5, 7); // 35 bits: the last word is partly padding
    image.set_pixel(2, 3, true);
    const BinaryImage inverted = mirelund::shape::operations::negative(image);
    for (std::size_t y = 0; y < 7; ++y)
        for (std::size_t x = 0; x < 5; ++x)
            EXPECT_EQ(inverted.get_pixel(x, y), !(x == 2 && y == 3));
    // Pixel (2, 3) is bit 17 of word 0, so word 1 holds only pixels 32 to 34, all turned to ink.
    EXPECT_EQ(inverted.pixels.words()[1], 0b111u); // bits 32 to 34 set, padding clear
    EXPECT_EQ(mirelund::shape::operations::negative(inverted), image);

    const BinaryImage blank = BinaryImage::new_w_h(4, 4);
    const BinaryImage full = mirelund::shape::operations::negative(blank);
    for (std::size_t y = 0; y < 4; ++y)
        for (std::size_t x = 0; x < 4; ++x)
            EXPECT_TRUE(full.get_pixel(x, y));
}

} // namespace
