// Inputs far larger than the preview sends, which must still end in a document or an error text.
#include "nookly_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
