/*
 * Pins down the exact text the engine writes. This covers number formatting, hex colours, integer
 * and spline path data, and whole documents. Path and spline writers shift each point by an offset
 * and format its numbers. SvgPath and SvgFile wrap that data in elements with a fill and a
 * translate to the first point. A randomized test checks fixed decimals against std::to_chars.
 */
#include "mirelund/path/compound.h"
#include "mirelund/path/number_format.h"
#include "ombrel/svg.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mirelund::color::Color;
using mirelund::path::compound::CompoundPath;
using mirelund::path::paths::PathI32;
using mirelund::path::spline::Spline;
using mirelund::point::NumberFormat;
using ombrel::svg::SvgFile;
using ombrel::svg::SvgPath;

// Passed as the precision, an empty optional asks for the shortest text that reads back as the
// same double, without an exponent, as 1e21 and 1e-7 show.
constexpr auto shortest = std::nullopt;

struct NumberCase {
    double value;
    std::optional<std::uint32_t> precision;
    std::string text;
};

TEST(NumberFormat, FloatText)
{
    // Fixed precisions round exact halfway values to even (0.5 to 0, 1.5 and 2.5 to 2) and drop
    // trailing zeros and a bare point. A result that rounds to zero keeps its input's sign.
    const NumberCase cases[] = {
        {0.0, shortest, "0"},
        {-0.0, shortest, "-0"},
        {2.0, shortest, "2"},
        {-3.5, shortest, "-3.5"},
        {0.1 + 0.2, shortest, "0.30000000000000004"},
        {1e-7, shortest, "0.0000001"},
        {1e21, shortest, "1000000000000000000000"},
        {1e300, shortest, "1" + std::string(300, '0')},
        {123456.789, shortest, "123456.789"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {-0.5, 0, "-0"},
        {100.0, 0, "100"},
        {1.25, 3, "1.25"},
        {2.0, 3, "2"},
        {0.0004, 3, "0"},
        {-0.0004, 3, "-0"},
        {1.0625, 3, "1.062"},
        {10.0, 3, "10"},
        {0.1 + 0.2, 8, "0.3"},
        {1.0 / 3.0, 8, "0.33333333"},
        {2.675, 2, "2.67"}, // the double lies below the halfway point
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(NumberFormat::format(c.value, c.precision), c.text)
            << c.value << " precision " << (c.precision ? int(*c.precision) : -1);
}

TEST(NumberFormat, LargestPrecisionIsWrittenAndTheNextThrows)
{
    EXPECT_EQ(NumberFormat::format(0.25, 65535), "0.25");
    // 65535 is the largest accepted precision; anything above throws out_of_range rather than
    // being clamped.
    EXPECT_THROW(NumberFormat::format(0.25, 65536), std::out_of_range);
    EXPECT_THROW(NumberFormat::format(0.25, std::numeric_limits<std::uint32_t>::max()), std::out_of_range);
    // Integers ignore the precision.
    EXPECT_EQ(NumberFormat::format(std::int32_t{-42}, 70000), "-42");
    EXPECT_EQ(NumberFormat::format(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// Fixed decimals as the standard formatting writes them, trailing zeros and point dropped: the
// text every precision must give, whichever way it is computed.
std::string reference_fixed(double value, std::uint32_t precision)
{
    // 400 characters hold the widest text fed in: about 309 integer digits for the largest finite
    // doubles, plus a sign, a point and at most 11 decimals.
    std::string text(400, ' ');
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                                   static_cast<int>(precision))
                         .ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
    // Zeros are stripped only after a decimal point, so an integer result such as 100 keeps its
    // zeros.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

TEST(NumberFormat, FixedDecimalsAgreeWithTheStandardFormatting)
{
    std::mt19937_64 random(7);
    // Coordinates, exact binary fractions (ties at every precision), arbitrary bit patterns, tiny
    // and huge magnitudes, and the signed zeros.
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, 0.125, 5e-324, -1e-9, 1e18, -1e300};
    for (int i = 0; i < 200000; ++i) {
        double v = 0;
        // Four kinds of value take turns. They are uniform coordinates, integers divided by a
        // power of two up to 2^29 (exact decimals that can tie), raw bit patterns, and 53-bit
        // integers scaled down by up to 2^119.
        switch (i % 4) {
        case 0:
            v = std::uniform_real_distribution<double>(-5000, 5000)(random);
            break;
        case 1:
            v = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
                static_cast<double>(std::uint64_t{1} << (random() % 30));
            break;
        case 2: {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            // Infinities and NaNs have no fixed text to compare, so they become 1.0.
            if (!std::isfinite(v))
                v = 1.0;
            break;
        }
        default:
            v = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 120));
        }
        values.push_back(v);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The precision cycles through 0 to 11 with the value index. ASSERT ends the test at the
        // first mismatch.
        const auto precision = static_cast<std::uint32_t>(i % 12);
        ASSERT_EQ(NumberFormat::format(values[i], precision), reference_fixed(values[i], precision))
            << values[i] << " to " << precision << " decimals";
    }
}

TEST(ColorText, UpperCaseHexWithoutAlpha)
{
    // Each channel becomes two upper-case hex digits, and alpha is never written.
    EXPECT_EQ((Color{255, 0, 10, 7}.to_hex_string()), "#FF000A");
    EXPECT_EQ((Color{171, 205, 239, 255}.to_hex_string()), "#ABCDEF");
    EXPECT_EQ((Color{0, 0, 0, 0}.to_hex_string()), "#000000");
}

PathI32 closed(std::initializer_list<mirelund::point::PointI32> points)
{
    return PathI32{points};
}

TEST(PathText, IntegerOutlinesLeaveOutTheRepeatedLastPoint)
{
    using mirelund::path::paths::path_i32_to_svg_string;
    // Each point is shifted by the offset, and the closing repeat of the first point becomes Z. A
    // single point is still written, while two equal points keep just the first.
    EXPECT_EQ(path_i32_to_svg_string(closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), {0, 0}),
              "M0,0 L2,0 L2,2 L0,2 Z ");
    EXPECT_EQ(path_i32_to_svg_string(closed({}), {0, 0}), "Z ");
    EXPECT_EQ(path_i32_to_svg_string(closed({{3, 4}}), {0, 0}), "M3,4 Z ");
    EXPECT_EQ(path_i32_to_svg_string(closed({{3, 4}, {3, 4}}), {-3, -4}), "M0,0 Z ");
    EXPECT_EQ(path_i32_to_svg_string(closed({{1, 1}, {5, 1}, {1, 1}}), {-1, -1}), "M0,0 L4,0 Z ");
}

TEST(PathText, SplineSegments)
{
    using mirelund::path::spline::spline_to_svg_string;
    const Spline spline{{{0, 0}, {1, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 4}, {0, 4}}};
    EXPECT_EQ(spline_to_svg_string(spline, {0, 0}, shortest), "M0 0 C1 0 2 1 2 2 C2 3 1 4 0 4 Z ");
    // At precision 2, the tie 0.125 rounds to even, giving 0.12.
    EXPECT_EQ(spline_to_svg_string(Spline{{{0.125, 0}, {1, 0}, {2, 1}, {0.125, 0}}}, {0, 0}, 2),
              "M0.12 0 C1 0 2 1 0.12 0 Z ");
    // Three points form no complete segment and give empty text. Five points leave one over after
    // a segment and throw logic_error.
    EXPECT_EQ(spline_to_svg_string(Spline{{{0, 0}, {1, 0}, {2, 1}}}, {0, 0}, shortest), "");
    EXPECT_THROW(spline_to_svg_string(Spline{{{0, 0}, {1, 0}, {2, 1}, {2, 2}, {0, 0}}}, {0, 0}, shortest),
                 std::logic_error);
    EXPECT_THROW(spline_to_svg_string(spline, {0, 0}, 65536), std::out_of_range);
}

TEST(SvgDocument, WithoutPaths)
{
    // Without paths, the output is still the XML header, the generator comment and an empty svg
    // element sized by the last two fields.
    const SvgFile file{{}, std::nullopt, 16, 9};
    EXPECT_EQ(file.to_string(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!-- Generator: mirelund Ombrel 0.6.5 -->\n"
                                "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" "
                                "height=\"9\">\n"
                                "</svg>\n");
}

TEST(SvgDocument, PathsAreWrittenRelativeToTheirFirstPoint)
{
    SvgFile file{{}, std::nullopt, 8, 8};
    CompoundPath ring;
    // The inner outline is also written relative to the first point of the first outline, (1, 2),
    // which becomes the translate; (2, 3) turns into M1,1.
    ring.paths.push_back(closed({{1, 2}, {5, 2}, {5, 6}, {1, 6}, {1, 2}}));
    ring.paths.push_back(closed({{2, 3}, {2, 5}, {4, 5}, {4, 3}, {2, 3}}));
    file.paths.push_back(SvgPath{ring, Color{0, 0, 0, 255}});
    // An empty compound path gives empty data and translate(0,0), and its alpha of 128 never
    // reaches the fill.
    file.paths.push_back(SvgPath{CompoundPath{}, Color{171, 205, 239, 128}});
    EXPECT_EQ(file.to_string(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!-- Generator: mirelund Ombrel 0.6.5 -->\n"
                                "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                                "height=\"8\">\n"
                                "<path d=\"M0,0 L4,0 L4,4 L0,4 Z M1,1 L1,3 L3,3 L3,1 Z \" fill=\"#000000\" "
                                "transform=\"translate(1,2)\"/>\n"
                                "<path d=\"\" fill=\"#ABCDEF\" transform=\"translate(0,0)\"/>\n"
                                "</svg>\n");
}

TEST(SvgDocument, TranslateIsShortestWhateverThePrecision)
{
    CompoundPath curve;
    curve.paths.push_back(Spline{{{3.5, 7}, {4.25, 7}, {5, 8}, {3.5, 7}}});
    const SvgPath entry{curve, Color{1, 2, 3, 255}};
    // At one decimal, 4.25 - 3.5 = 0.75 rounds to 0.8, while the translate keeps the text 3.5.
    EXPECT_EQ(entry.to_svg_string(1),
              "<path d=\"M0 0 C0.8 0 1.5 1 0 0 Z \" fill=\"#010203\" transform=\"translate(3.5,7)\"/>\n");
    EXPECT_EQ(entry.to_svg_string(shortest),
              "<path d=\"M0 0 C0.75 0 1.5 1 0 0 Z \" fill=\"#010203\" transform=\"translate(3.5,7)\"/>\n");
}

TEST(SvgDocument, IntegerShiftSaturatesAndWraps)
{
    // The origin's negation does not fit 32 bits: it saturates, and adding it wraps.
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    // Negating INT32_MIN saturates to INT32_MAX. Adding that wraps: INT32_MIN + INT32_MAX = -1,
    // and INT32_MIN + 1 + INT32_MAX = 0.
    CompoundPath path;
    path.paths.push_back(closed({{lowest, 0}, {lowest + 1, 0}, {lowest, 0}}));
    EXPECT_EQ(mirelund::path::compound::to_svg_string(path, shortest).data, "M-1,0 L0,0 Z ");

    CompoundPath empty_first;
    // An empty first path has no point to take the origin from, so writing it throws logic_error.
    empty_first.paths.push_back(PathI32{});
    EXPECT_THROW(mirelund::path::compound::to_svg_string(empty_first, shortest), std::logic_error);
}

} // namespace
