// Whatever the caller sends, a call ends in a document or an error text, never in a crash.
#include "nookly_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(AnyParameters, EveryCallEndsInADocumentOrAnErrorText)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // Each list mixes ordinary values with zero, negatives, type extremes, infinities and NaN.
    const double lengths[] = {3.5, 10.0, 0.0, -1.0, 1e-9, 1e9, inf, -inf, std::nan("")};
    const std::int32_t angles[] = {0, 1, 45, 60, 180, 359, 720, -90, lowest, highest};
    const std::int32_t precisions[] = {1, 4, 8, 9, 12, 0, -3, lowest, highest};
    const std::uint32_t decimals[] = {0, 1, 3, 8, 17, 65536, 0xFFFFFFFFu};
    const std::size_t speckles[] = {
        0, 1, 2, 5, 16, std::size_t{1} << 32, std::numeric_limits<std::size_t>::max()};

    // Seed 7 fixes all 300 rounds, so the round number printed with a failure reproduces its
    // parameters.
    std::mt19937 random(7);
    // Draws one element of any of the arrays above; std::size gives its length.
    auto pick = [&](const auto &values) { return values[random() % std::size(values)]; };
    for (int round = 0; round < 300; ++round) {
        // Images are 1 to 9 pixels a side, never empty.
        const std::size_t width = 1 + random() % 9;
        const std::size_t height = 1 + random() % 9;
        std::vector<std::uint8_t> rgba(width * height * 4);
        // One to four shades keep the colour count small; shade 3 gives red 240, green 75 and blue
        // 90, all within a byte.
        const unsigned palette = 1 + random() % 4;
        for (std::size_t i = 0; i < width * height; ++i) {
            const unsigned shade = random() % palette;
            rgba[i * 4] = static_cast<std::uint8_t>(shade * 80);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(255 - shade * 60);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(shade * 30);
            // About one pixel in five gets alpha 0 or 128, and the rest stay opaque.
            rgba[i * 4 + 3] = random() % 5 == 0 ? static_cast<std::uint8_t>(random() % 2 * 128) : 255;
        }
        const bool binary = random() % 2 == 0;
        // One call in four sends any byte as the mode, and the others send 0, 1 or 2.
        const auto mode = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : random() % 3);
        char *error = nullptr;
        char *svg = nookly_trace(rgba.data(), width, height, pick(speckles), pick(precisions), pick(angles),
                                 pick(angles), pick(decimals), pick(lengths), mode, binary, &error);
        if (svg != nullptr) {
            const std::string text = svg;
            // A document opens with the XML declaration, and its last seven characters are the
            // closing svg tag and a newline.
            EXPECT_EQ(text.rfind("<?xml", 0), 0u) << round;
            EXPECT_EQ(text.substr(text.size() - 7), "</svg>\n") << round;
            EXPECT_EQ(error, nullptr) << round;
        } else {
            // With no document there must be a non-empty error text; ASSERT ends the test rather
            // than read a null pointer.
            ASSERT_NE(error, nullptr) << round;
            EXPECT_GT(std::string(error).size(), 0u) << round;
        }
        nookly_free_string(svg);
        nookly_free_string(error);
    }
}

} // namespace
