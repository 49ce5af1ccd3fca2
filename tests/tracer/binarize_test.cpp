// Binarising by red across whole 32-pixel words and a partial last word: every pixel's bit, and
// the document of the flat interface straight from the caller's pixels equal to that of a copy.
#include "nookly_trace.h"
#include "ombrel/converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using mirelund::image::format::ColorImage;

ColorImage random_rgba(std::size_t width, std::size_t height, std::uint32_t seed)
{
    std::mt19937 random(seed);
    ColorImage image = ColorImage::new_w_h(width, height);
    for (std::uint8_t &byte : image.pixels)
        byte = static_cast<std::uint8_t>(random());
    return image;
}

TEST(Binarize, EveryPixelInkExactlyWhenRedIsBelow128)
{
    for (const auto &[width, height] :
         {std::pair<std::size_t, std::size_t>{1, 1}, {31, 1}, {32, 1}, {33, 3}, {64, 2}, {67, 29}}) {
        ColorImage image = random_rgba(width, height, static_cast<std::uint32_t>(width * 100 + height));
        // The two reds around the threshold, at the start and the end of the image.
        image.pixels[0] = 127;
        image.pixels[image.pixels.size() - 4] = 128;
        auto expected = mirelund::image::format::BinaryImage::new_w_h(width, height);
        for (std::size_t i = 0; i < width * height; ++i)
            expected.pixels.set(i, image.pixels[i * 4] < 128);
        // Whole-word equality: the bits past the last pixel must stay clear too.
        EXPECT_EQ(ombrel::converter::binarize_by_red(image), expected) << width << " x " << height;
    }
}

TEST(Binarize, FlatInterfaceTracesTheCallersPixelsAsTheConverterTracesACopy)
{
    const ColorImage image = random_rgba(45, 38, 3);
    ombrel::config::Config config;
    config.filter_speckle = 1;
    config.color_mode = ombrel::config::ColorMode::Binary;
    config.mode = ombrel::config::CurveMode::Polygon;
    config.corner_threshold = 60;
    config.splice_threshold = 45;
    config.segment_length = 4.0;
    config.path_precision.reset();
    const auto converted = ombrel::converter::convert(image, config);
    ASSERT_TRUE(std::holds_alternative<ombrel::svg::SvgFile>(converted));
    char *svg = nookly_trace(image.pixels.data(), 45, 38, 1, 6, 60, 45, 0, 4.0, 1, true, nullptr);
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(std::string(svg), std::get<ombrel::svg::SvgFile>(converted).to_string());
    nookly_free_string(svg);
}

} // namespace
