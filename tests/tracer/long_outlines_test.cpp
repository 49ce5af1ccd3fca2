// Inputs far larger than the preview sends, which must still end in a document or an error text.
#include "nookly_trace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::string trace_ink(const std::vector<bool> &ink, std::size_t width, std::size_t height, std::string *error)
{
    std::vector<std::uint8_t> rgba(width * height * 4, 255);
    for (std::size_t i = 0; i < ink.size(); ++i)
        if (ink[i])
            rgba[i * 4] = 0;
    char *message = nullptr;
    char *svg = nookly_trace(rgba.data(), width, height, 0, 6, 60, 45, 0, 4.0, 2, true, &message);
    std::string text = svg ? svg : "";
    if (message)
        *error = message;
    nookly_free_string(svg);
    nookly_free_string(message);
    return text;
}

TEST(LargeInputs, MoreComponentsThanSixteenBitLabels)
{
    // One isolated pixel at every even (x, y) of 512 x 512: 65,536 components, more labels than
    // 16 bits can hand out.
    constexpr std::size_t side = 512;
    std::vector<bool> ink(side * side);
    for (std::size_t y = 0; y < side; y += 2)
        for (std::size_t x = 0; x < side; x += 2)
            ink[y * side + x] = true;
    std::string error;
    const std::string svg = trace_ink(ink, side, side, &error);
    ASSERT_FALSE(svg.empty()) << error;
    std::size_t paths = 0;
    for (std::size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1))
        ++paths;
    EXPECT_EQ(paths, 65536u);
    EXPECT_NE(
        svg.find("<path d=\"M0,0 L1,0 L1,1 L0,1 Z \" fill=\"#000000\" transform=\"translate(510,510)\"/>\n"
                 "</svg>\n"),
        std::string::npos);
}

TEST(LargeInputs, AnOutlineTooLongToWalkIsAnError)
{
    // A serpentine: full rows joined at alternating ends, one clear row between them. Its outline
    // runs along both sides of every row, over a million unit steps.
    constexpr std::size_t width = 1100;
    constexpr std::size_t height = 1001;
    std::vector<bool> ink(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const bool row = y % 2 == 0;
            const bool joint = (y % 4 == 1 && x == width - 1) || (y % 4 == 3 && x == 0);
            ink[y * width + x] = row || joint;
        }
    }
    std::string error;
    EXPECT_EQ(trace_ink(ink, width, height, &error), "");
    EXPECT_EQ(error, "STUCK: shape should be broken down first without diagonally connected component");
}

// Parameters far outside the caller's ranges, allowed through the flat interface: a negative
// segment length subdivides every outline ten times, a splice threshold of INT_MIN splits the
// spline at every point, and 32,088 decimals make each number cost as much as its precision.
// A 44 x 7 colour image then asks for a document of megabytes, too slow for the fuzz run's
// sanitizers, which leave such units to this case.
TEST(LargeInputs, ASmallImageWithParametersFarOutOfRangeStillEndsInAValidDocument)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "about a minute under the sanitizers; the release build runs it";
#endif
    constexpr std::size_t width = 44;
    constexpr std::size_t height = 7;
    std::mt19937 random(27);
    std::uint8_t palette[8][4];
    for (auto &colour : palette)
        for (std::uint8_t &channel : colour)
            channel = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < width * height; ++i) {
        const std::uint8_t *colour = palette[random() % 8];
        rgba.insert(rgba.end(), colour, colour + 4);
    }
    const auto trace_with = [&](std::uint32_t decimals) {
        char *error = nullptr;
        char *svg =
            nookly_trace(rgba.data(), width, height, 0, 6, 60, INT_MIN, decimals, -5.8, 0, false, &error);
        EXPECT_EQ(error, nullptr) << error;
        std::string text = svg ? svg : "";
        nookly_free_string(svg);
        nookly_free_string(error);
        return text;
    };
    const std::string svg = trace_with(32088);
    ASSERT_GT(svg.size(), 1000000u);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // A double's exact decimal expansion ends within 1,074 places, so beyond that every
    // precision writes the same text: each number whole, with its trailing zeros cut.
    EXPECT_TRUE(svg == trace_with(1080));
}

} // namespace
