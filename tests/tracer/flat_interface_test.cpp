/*
 * Drives the flat C entry point `nookly_trace` through the `tracer_test::trace` wrapper, which
 * returns either an SVG text or an error text. The tests cover refused sizes and parameters, the
 * binary ink rule, the speckle filter and the mode byte. They also cover the converter helpers
 * that key transparent pixels to an unused colour before colour tracing. Expected documents are
 * built with `svg_document` around per-shape `<path>` lines.
 */
#include "nookly_trace.h"
#include "ombrel/converter.h"
#include "test_images.h"
#include "trace_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using mirelund::color::Color;
using mirelund::image::format::ColorImage;

using tracer_test::filled;
using tracer_test::svg_document;
using tracer_test::trace;
using Outcome = tracer_test::TraceOutcome;
using Params = tracer_test::TraceParams;

// The width comes from the first row, so `rows` must be non-empty and all rows of equal length.
Outcome trace(const std::vector<std::string> &rows, const Params &p = {})
{
    const auto pixels = tracer_test::rgba_ink(rows);
    return trace(pixels.data(), rows.front().size(), rows.size(), p);
}

// Each shape is written relative to its own top-left corner, and the translate places it in the
// image.
std::string black_path(const std::string &data, const std::string &translate)
{
    return "<path d=\"" + data + "\" fill=\"#000000\" transform=\"translate(" + translate + ")\"/>\n";
}

TEST(FlatInterface, RefusedDimensions)
{
    const std::uint8_t pixel[4] = {0, 0, 0, 255};
    constexpr std::size_t huge = std::numeric_limits<std::size_t>::max();
    struct Case {
        const std::uint8_t *rgba;
        std::size_t width;
        std::size_t height;
        const char *error;
    };
    // Each case must fail before any pixel is read. A null buffer or a zero side counts as
    // invalid, while sizes too large to address count as overflow.
    const Case cases[] = {
        {nullptr, 1, 1, "invalid image dimensions"},
        {pixel, 0, 1, "invalid image dimensions"},
        {pixel, 1, 0, "invalid image dimensions"},
        {pixel, huge, 2, "image dimensions overflow"},
        {pixel, std::size_t{1} << 31, std::size_t{1} << 31, "image dimensions overflow"},
        // Sides beyond the 32-bit corner coordinates, though their pixel count is below 2^62.
        {pixel, std::size_t{1} << 31, 1, "image dimensions overflow"},
        {pixel, 1, std::size_t{1} << 32, "image dimensions overflow"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = trace(c.rgba, c.width, c.height);
        EXPECT_FALSE(outcome.svg) << c.width << "x" << c.height;
        EXPECT_EQ(outcome.error, std::optional<std::string>(c.error)) << c.width << "x" << c.height;
        // Without an error slot the call still fails cleanly.
        EXPECT_EQ(nookly_trace(c.rgba, c.width, c.height, 0, 6, 60, 45, 0, 4.0, 2, true, nullptr), nullptr);
    }
}

TEST(FlatInterface, SuccessLeavesTheErrorSlotAlone)
{
    const std::uint8_t pixel[4] = {0, 0, 0, 255};
    // On success the error pointer must be left untouched, so it still points to the sentinel.
    // `nookly_free_string` is also called with nullptr, which must not fail.
    char sentinel = 'x';
    char *error = &sentinel;
    char *svg = nookly_trace(pixel, 1, 1, 0, 6, 60, 45, 0, 4.0, 2, true, &error);
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(error, &sentinel);
    nookly_free_string(svg);
    nookly_free_string(nullptr);
}

TEST(BinaryTrace, InkIsRedBelow128WhateverTheAlphaInDiscoveryOrder)
{
    // Red 127 with alpha 0 is ink, red 128 is not, whatever the other channels say.
    const std::vector<std::uint8_t> pixels = {127, 255, 255, 0,   128, 0, 0, 255, 0, 0,   0,   0,
                                              255, 255, 255, 255, 255, 0, 0, 255, 3, 200, 200, 17};
    const Outcome outcome = trace(pixels.data(), 3, 2);
    ASSERT_TRUE(outcome.svg) << *outcome.error;
    EXPECT_EQ(*outcome.svg, svg_document(3, 2,
                                         black_path("M0,0 L1,0 L1,1 L0,1 Z ", "0,0") +
                                             black_path("M0,0 L1,0 L1,2 L0,2 Z ", "2,0")));
}

TEST(BinaryTrace, SpeckleFilterKeepsAreasFromItsSquareUp)
{
    // The square has area 4 and the bar area 3. Speckle 2 squares to 4, which keeps only the
    // square. Speckle 3 squares to 9, which keeps nothing.
    const std::vector<std::string> rows = {"##..#", "##..#", "....#"}; // areas 4 and 3
    const std::string square = black_path("M0,0 L2,0 L2,2 L0,2 Z ", "0,0");
    const std::string bar = black_path("M0,0 L1,0 L1,3 L0,3 Z ", "4,0");
    struct Case {
        std::size_t speckle;
        std::string paths;
    };
    const Case cases[] = {
        {0, square + bar}, {1, square + bar},          {2, square},
        {3, ""},           {std::size_t{1} << 32, ""}, // its square overflows 64 bits: saturates, drops
                                                       // everything
    };
    for (const Case &c : cases) {
        Params p;
        p.filter_speckle = c.speckle;
        EXPECT_EQ(trace(rows, p).svg, std::optional<std::string>(svg_document(5, 3, c.paths))) << c.speckle;
    }
}

TEST(BinaryTrace, ModeByteSelectsTheCurveMode)
{
    // In Pixel mode (2) the outline follows every step of the disc's edge. In Polygon mode (1) it
    // reduces to four corners. Coordinates are relative to translate(1,0), so the left column sits
    // at -1.
    const std::vector<std::string> rows = {".###.", "#####", "#####", ".###."};
    Params p;
    p.mode = 2;
    EXPECT_EQ(trace(rows, p).svg,
              svg_document(5, 4,
                           black_path("M0,0 L3,0 L3,1 L4,1 L4,3 L3,3 L3,4 L0,4 L0,3 L-1,3 "
                                      "L-1,1 L0,1 Z ",
                                      "1,0")));
    p.mode = 1;
    EXPECT_EQ(trace(rows, p).svg, svg_document(5, 4, black_path("M0,0 L4,1 L3,4 L-1,3 Z ", "1,0")));
    p.mode = 0;
    const Outcome spline = trace(rows, p);
    ASSERT_TRUE(spline.svg);
    // Spline data starts with "M0 0 C", with space-separated numbers instead of the comma pairs of
    // the integer modes.
    EXPECT_NE(spline.svg->find("d=\"M0 0 C"), std::string::npos);
    // Any mode byte other than 1 or 2 produces the same document as spline mode 0.
    for (int mode : {3, 17, 255}) {
        p.mode = static_cast<std::uint8_t>(mode);
        EXPECT_EQ(trace(rows, p).svg, spline.svg) << mode;
    }
}

TEST(BinaryTrace, SplineShapesTooSmallToFitLeaveAnEmptyPath)
{
    Params p;
    p.mode = 0;
    // When no spline survives, the shape's path line is still written, with empty data.
    EXPECT_EQ(trace({"...", ".#.", "..."}, p).svg,
              svg_document(3, 3, "<path d=\"\" fill=\"#000000\" transform=\"translate(0,0)\"/>\n"));
}

TEST(FlatInterface, ParametersThatCannotBeHonouredAreErrorsNotCrashes)
{
    const std::vector<std::string> rows = {"####", "####", "####", "####"};
    Params p;
    p.mode = 0;
    // Spline output refuses a precision of 65536 with a formatting error, while 65535 still
    // produces a document.
    p.path_precision = 65536;
    EXPECT_EQ(trace(rows, p).error, std::optional<std::string>("Formatting argument out of range"));
    p.path_precision = 65535;
    EXPECT_TRUE(trace(rows, p).svg);
    // Integer outlines never format a float, so any precision writes them.
    p.mode = 2;
    p.path_precision = std::numeric_limits<std::uint32_t>::max();
    EXPECT_TRUE(trace(rows, p).svg);

    // The colour branch cannot shift channels by 8 or more bits; binary mode never uses it.
    for (std::int32_t precision : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        Params colour;
        colour.binary = false;
        colour.color_precision = precision;
        // In colour mode a colour precision of zero or below is refused. The same parameters
        // succeed when binary is set.
        EXPECT_EQ(trace(rows, colour).error, std::optional<std::string>("color precision out of range"))
            << precision;
        colour.binary = true;
        EXPECT_TRUE(trace(rows, colour).svg) << precision;
    }
}

TEST(Keying, TransparentPixelsOnFiveSampledRows)
{
    using ombrel::converter::should_key_image;
    const Color opaque{9, 9, 9, 255};
    const Color clear{9, 9, 9, 0};
    struct Case {
        std::size_t width;
        std::size_t height;
        std::vector<std::pair<std::size_t, std::size_t>> transparent;
        bool keyed;
    };
    // Width 10: threshold (float)20 * 0.2f truncated = 4. Height 8 samples rows 0, 2, 4, 6 and 7.
    const Case cases[] = {
        {10, 8, {{0, 0}, {1, 0}, {2, 0}}, false},
        {10, 8, {{0, 0}, {1, 0}, {2, 0}, {3, 7}}, true},
        {10, 8, {{0, 1}, {1, 1}, {2, 3}, {3, 5}, {4, 5}}, false}, // unsampled rows
        {10, 8, {{0, 2}, {1, 4}, {2, 6}, {3, 7}}, true},
        {10, 1, {{5, 0}}, true}, // row 0 is visited five times
        {10, 2, {{5, 0}, {5, 1}}, true},
        {1, 5, {}, true}, // threshold 0
        {2, 5, {}, true},
        {3, 5, {}, false}, // threshold (float)6 * 0.2f = 1.2 -> 1
        {3, 5, {{2, 4}}, true},
    };
    for (const Case &c : cases) {
        // `filled` makes every pixel opaque, so only the listed pixels are transparent.
        ColorImage image = filled(c.width, c.height, opaque);
        for (const auto &[x, y] : c.transparent)
            image.set_pixel(x, y, clear);
        EXPECT_EQ(should_key_image(image), c.keyed)
            << c.width << "x" << c.height << " " << c.transparent.size();
    }
}

TEST(Keying, KeyColorIsTheFirstUnusedCandidate)
{
    using ombrel::converter::find_unused_color_in_image;
    const Color primaries[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                               {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    // Alpha is ignored: a transparent red pixel still rules red out.
    ColorImage image = filled(4, 4, Color{1, 2, 3, 255});
    // The six primaries are tried in order first. Red is free here, but once a pixel holds red,
    // green is the next answer.
    EXPECT_EQ(find_unused_color_in_image(image, 7), primaries[0]);
    image.set_pixel(3, 3, Color{255, 0, 0, 0});
    EXPECT_EQ(find_unused_color_in_image(image, 7), primaries[1]);

    // With all six primaries present the random candidates follow; once those are present too,
    // there is no key.
    ColorImage crowded = filled(12, 1, Color{255, 0, 0, 255});
    for (std::size_t i = 0; i < 6; ++i)
        crowded.set_pixel(i, 0, primaries[i]);
    for (std::size_t i = 6; i < 12; ++i) {
        const std::optional<Color> key = find_unused_color_in_image(crowded, 99);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->a, 255);
        for (const Color &primary : primaries)
            EXPECT_NE(*key, primary);
        crowded.set_pixel(i, 0, *key);
    }
    EXPECT_FALSE(find_unused_color_in_image(crowded, 99));
}

TEST(Keying, OnlyFullyTransparentPixelsTakeTheKey)
{
    // Alpha values 1 and 254 count as visible, so only the pixel with alpha 0 takes the key
    // colour.
    ColorImage image = ColorImage::new_w_h(4, 1);
    image.set_pixel(0, 0, Color{1, 2, 3, 0});
    image.set_pixel(1, 0, Color{1, 2, 3, 1});
    image.set_pixel(2, 0, Color{1, 2, 3, 254});
    image.set_pixel(3, 0, Color{1, 2, 3, 255});
    ombrel::converter::key_transparent_pixels(image, Color{0, 255, 0, 255});
    EXPECT_EQ(image.get_pixel(0, 0), (Color{0, 255, 0, 255}));
    EXPECT_EQ(image.get_pixel(1, 0), (Color{1, 2, 3, 1}));
    EXPECT_EQ(image.get_pixel(2, 0), (Color{1, 2, 3, 254}));
    EXPECT_EQ(image.get_pixel(3, 0), (Color{1, 2, 3, 255}));
}

TEST(ColorTrace, FullyTransparentImageHasNoPaths)
{
    // Every channel is zero, so every pixel is fully transparent and the document holds no paths.
    const std::vector<std::uint8_t> pixels(6 * 5 * 4, 0);
    Params p;
    p.binary = false;
    EXPECT_EQ(trace(pixels.data(), 6, 5, p).svg, std::optional<std::string>(svg_document(6, 5, "")));
}

TEST(ColorTrace, EveryTwelveColorsTakenIsAnError)
{
    // The random candidates cannot be foreseen from outside, so only an image that holds every
    // colour surely rejects all twelve: 4096 x 4096 pixels, each of a different colour.
    constexpr std::size_t side = 4096;
    // Pixel i carries the 24 bits of i across red, green and blue. Since 4096 × 4096 is 2^24,
    // every RGB value appears exactly once. Alpha is ignored when candidates are checked, so the
    // transparent first row still rules its own colours out.
    std::vector<std::uint8_t> pixels(side * side * 4);
    for (std::uint32_t i = 0; i < side * side; ++i) {
        pixels[i * 4] = static_cast<std::uint8_t>(i >> 16);
        pixels[i * 4 + 1] = static_cast<std::uint8_t>(i >> 8);
        pixels[i * 4 + 2] = static_cast<std::uint8_t>(i);
        pixels[i * 4 + 3] = i < side ? 0 : 255; // the first row is transparent: keyed
    }
    Params p;
    p.binary = false;
    EXPECT_EQ(trace(pixels.data(), side, side, p).error,
              std::optional<std::string>("unable to find unused color in image to use as key"));
}

} // namespace
