#include "ombrel/converter.h"
#include "test_images.h"
#include "trace_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using mirelund::color::Color;
using mirelund::image::format::ColorImage;

using tracer_test::filled;
using tracer_test::svg_document;
using tracer_test::trace;
using Outcome = tracer_test::TraceOutcome;
using Params = tracer_test::TraceParams;

// Clustered colours, speckles under 2 x 2 pixels dropped, polygon outlines, three decimals.
constexpr Params kColor{.filter_speckle = 2, .path_precision = 3, .mode = 1, .binary = false};

void fill_rect(ColorImage &image, std::size_t left, std::size_t top, std::size_t size, Color colour)
{
    for (std::size_t y = top; y < top + size; ++y)
        for (std::size_t x = left; x < left + size; ++x)
            image.set_pixel(x, y, colour);
}

TEST(ColorTrace, LayersAreWrittenLastDecidedFirst)
{
    struct Case {
        Color square;
        std::string paths;
    };
    const Case cases[] = {
        // A difference of 16 is not enough: one layer whose fill averages in the square.
        {{116, 100, 100, 255},
         "<path d=\"M0,0 L6,0 L6,6 L0,6 Z \" fill=\"#686464\" transform=\"translate(0,0)\"/>\n"},
        // 17 is: the square, decided first, is written last, over the background; the
        // background's fill leaves the square out while its outline covers it.
        {{117, 100, 100, 255},
         "<path d=\"M0,0 L6,0 L6,6 L0,6 Z \" fill=\"#646464\" transform=\"translate(0,0)\"/>\n"
         "<path d=\"M0,0 L3,0 L3,3 L0,3 Z \" fill=\"#756464\" transform=\"translate(1,1)\"/>\n"},
    };
    for (const Case &c : cases) {
        ColorImage image = filled(6, 6, {100, 100, 100, 255});
        fill_rect(image, 1, 1, 3, c.square);
        EXPECT_EQ(trace(image, kColor).svg, svg_document(6, 6, c.paths));
    }
}

TEST(ColorTrace, KeyingDecidesWhichPixelsAreClustered)
{
    const std::string black = "fill=\"#000000\"";
    // One transparent pixel is below the threshold: not keyed, clustered by its colour.
    ColorImage few = filled(10, 10, {255, 255, 255, 255});
    few.set_pixel(4, 4, {0, 0, 0, 0});
    Params p = kColor;
    p.filter_speckle = 0;
    EXPECT_NE(trace(few, p).svg.value_or("").find(black), std::string::npos);

    // A transparent first row keys the image: those pixels belong to no layer, while a pixel
    // of alpha 1 is never keyed and stays a layer of its own.
    ColorImage keyed = filled(10, 10, {255, 255, 255, 255});
    for (std::size_t x = 0; x < 10; ++x)
        keyed.set_pixel(x, 0, {0, 0, 0, 0});
    const std::string without = trace(keyed, p).svg.value_or("");
    EXPECT_EQ(without.find(black), std::string::npos);
    EXPECT_NE(without.find("translate(0,1)"), std::string::npos);
    keyed.set_pixel(4, 4, {0, 0, 0, 1});
    EXPECT_NE(trace(keyed, p).svg.value_or("").find(black), std::string::npos);

    // Images one or two pixels wide are always keyed; with no transparent pixel the key occurs
    // nowhere and the document equals the unkeyed one.
    for (const std::size_t width : {1u, 2u}) {
        ColorImage narrow = filled(width, 9, {20, 200, 20, 255});
        fill_rect(narrow, 0, 3, 1, {20, 20, 200, 255});
        ombrel::config::Config config;
        config.filter_speckle = 0;
        config.color_precision = 6;
        config.layer_diff = 16;
        config.color_mode = ombrel::config::ColorMode::Color;
        config.mode = ombrel::config::CurveMode::Polygon;
        const auto unkeyed = ombrel::converter::color_image_to_svg(narrow, config, Color{});
        const auto converted = ombrel::converter::convert(narrow, config);
        ASSERT_TRUE(std::holds_alternative<ombrel::svg::SvgFile>(unkeyed));
        ASSERT_TRUE(std::holds_alternative<ombrel::svg::SvgFile>(converted));
        EXPECT_EQ(std::get<ombrel::svg::SvgFile>(converted).to_string(),
                  std::get<ombrel::svg::SvgFile>(unkeyed).to_string());
    }
}

// Gradients, shapes with holes and noise from a fixed-seed generator.
ColorImage busy_image(std::size_t side, bool transparent_border)
{
    ColorImage image = ColorImage::new_w_h(side, side);
    std::uint32_t state = 12345;
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>(state >> 28) - 8;
            Color c{static_cast<std::uint8_t>(x * 255 / side), static_cast<std::uint8_t>(y * 255 / side), 90,
                    255};
            const long dx = static_cast<long>(x) - static_cast<long>(side / 2);
            const long dy = static_cast<long>(y) - static_cast<long>(side / 2);
            const long r2 = dx * dx + dy * dy;
            if (r2 < static_cast<long>(side * side / 9) && r2 > static_cast<long>(side * side / 36))
                c = {30, 30, 30, 255};
            if ((x / 7 + y / 5) % 5 == 0)
                c.b = static_cast<std::uint8_t>(c.b + 80);
            c.r = static_cast<std::uint8_t>(std::clamp(c.r + noise, 0, 255));
            if (transparent_border && (x < 3 || y < 3))
                c.a = 0;
            image.set_pixel(x, y, c);
        }
    return image;
}

TEST(ColorTrace, SameInputGivesTheSameBytesAlsoFromManyThreads)
{
    const ColorImage plain = busy_image(48, false);
    const ColorImage keyed = busy_image(48, true);
    std::vector<std::pair<const ColorImage *, Params>> runs;
    for (const ColorImage *image : {&plain, &keyed})
        for (const std::uint8_t mode : {0, 1, 2})
            for (const bool binary : {false, true}) {
                Params p = kColor;
                p.mode = mode;
                p.binary = binary;
                p.path_precision = 0;
                runs.push_back({image, p});
            }
    std::vector<std::string> expected;
    for (const auto &[image, p] : runs) {
        const Outcome first = trace(*image, p);
        ASSERT_TRUE(first.svg) << first.error.value_or("");
        EXPECT_EQ(trace(*image, p).svg, first.svg);
        expected.push_back(*first.svg);
    }
    std::vector<std::vector<std::string>> results(6);
    std::vector<std::thread> threads;
    for (auto &result : results)
        threads.emplace_back([&] {
            for (const auto &[image, p] : runs)
                result.push_back(trace(*image, p).svg.value_or("failed"));
        });
    for (std::thread &t : threads)
        t.join();
    for (const auto &result : results)
        EXPECT_EQ(result, expected);
}

} // namespace
