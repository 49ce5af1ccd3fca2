// Property: in spline mode the traced document, filled and sampled at pixel centres, reproduces
// smooth input closely: at least 95% of the pixel centres agree, and every disagreeing pixel lies
// within two pixels of an edge of the input. Binary mode compares ink; colour mode compares the
// top-most layer's colour with the pixel's own.
#include "shape_images.h"
#include "svg_fill.h"
#include "trace_call.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using tracer_test::Mask;
using Colour = std::array<std::uint8_t, 3>;

constexpr tracer_test::TraceParams kBinarySpline{.mode = 0};
constexpr tracer_test::TraceParams kColorSpline{.mode = 0, .binary = false};

struct Agreement {
    std::size_t pixels = 0;
    std::size_t disagreeing = 0;
    std::string far_from_edge; // the first disagreeing pixel more than two pixels from an edge
};

// Compares every pixel centre; `same(x, y, u, v)` tells whether the input pixels agree, `right`
// whether the traced document reproduces pixel (x, y).
Agreement compare(std::size_t width, std::size_t height,
                  const std::function<bool(std::size_t, std::size_t, std::size_t, std::size_t)> &same,
                  const std::function<bool(std::size_t, std::size_t)> &right)
{
    Agreement result;
    result.pixels = width * height;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            if (right(x, y))
                continue;
            ++result.disagreeing;
            // An edge within two pixels: a differing pixel whose centre is at most 2.5 away.
            bool near_edge = false;
            for (std::size_t v = y >= 2 ? y - 2 : 0; v <= y + 2 && v < height && !near_edge; ++v)
                for (std::size_t u = x >= 2 ? x - 2 : 0; u <= x + 2 && u < width && !near_edge; ++u) {
                    const double dx = double(u) - double(x), dy = double(v) - double(y);
                    near_edge = dx * dx + dy * dy <= 6.25 && !same(x, y, u, v);
                }
            if (!near_edge && result.far_from_edge.empty())
                result.far_from_edge = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return result;
}

void expect_close(const Agreement &a, const std::string &what)
{
    EXPECT_LE(a.disagreeing * 20, a.pixels)
        << what << ": " << a.disagreeing << " of " << a.pixels << " pixel centres disagree";
    EXPECT_EQ(a.far_from_edge, "") << what << ": a disagreeing pixel far from every edge";
}

// Disagreeing pixel centres of the binary spline trace of `mask`.
Agreement binary_agreement(const Mask &mask, const tracer_test::TraceParams &params = kBinarySpline)
{
    std::vector<std::uint8_t> rgba;
    for (bool ink : mask.ink) {
        const std::uint8_t v = ink ? 0 : 255;
        rgba.insert(rgba.end(), {v, v, v, 255});
    }
    const auto outcome = tracer_test::trace(rgba.data(), mask.width, mask.height, params);
    if (!outcome.svg)
        return {mask.width * mask.height, mask.width * mask.height, "no document"};
    const auto shapes = tracer_test::filled_shapes(*outcome.svg);
    return compare(
        mask.width, mask.height,
        [&](std::size_t x, std::size_t y, std::size_t u, std::size_t v) {
            return mask.at(x, y) == mask.at(u, v);
        },
        [&](std::size_t x, std::size_t y) {
            return (tracer_test::top_shape_at(shapes, x + 0.5, y + 0.5) != nullptr) == mask.at(x, y);
        });
}

// Large round shapes show a control point put in the wrong place: a span bends by up to the
// splice threshold, and the wider the bend, the further a misplaced control pulls the curve.
TEST(SplineFillProperty, DiscsAndRingsAreReproduced)
{
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> radius(3.0, 64.0), offset(-0.5, 0.5), thickness(2.5, 12.0);
    for (const std::int32_t splice : {45, 90}) {
        tracer_test::TraceParams params = kBinarySpline;
        params.splice_threshold = splice;
        for (int round = 0; round < 40; ++round) {
            const double outer = radius(random);
            const double inner = round % 2 == 0 ? 0.0 : std::max(0.0, outer - thickness(random));
            const Mask mask = tracer_test::ring_mask(outer, inner, offset(random), offset(random));
            expect_close(binary_agreement(mask, params), "splice " + std::to_string(splice) + ", ring " +
                                                             std::to_string(outer) + " / " +
                                                             std::to_string(inner));
        }
    }
}

TEST(SplineFillProperty, GlyphsAreReproduced)
{
    const std::vector<Mask> set = tracer_test::glyph_set();
    for (std::size_t i = 0; i < set.size(); ++i)
        expect_close(binary_agreement(set[i]), std::string("glyph ") + tracer_test::glyphs()[i / 3].name +
                                                   " #" + std::to_string(i % 3));
}

// Stacks shapes of clearly different colours on a background and checks the top-most layer's
// colour at every pixel centre.
TEST(SplineFillProperty, ColorLayersAreReproduced)
{
    static constexpr Colour palette[] = {{240, 236, 220}, {200, 40, 40}, {30, 90, 200},
                                         {30, 160, 60},   {250, 200, 0}, {40, 30, 40}};
    const std::vector<Mask> glyph_set = tracer_test::glyph_set();
    std::mt19937 random(16);
    std::uniform_real_distribution<double> radius(10.0, 56.0);
    for (int round = 0; round < 16; ++round) {
        const std::size_t side = 128;
        std::vector<int> index(side * side, 0);
        // A ring, a disc and a glyph, each at a random place, later ones on top.
        const double outer = radius(random);
        const Mask layers[] = {tracer_test::ring_mask(outer, outer * 0.55),
                               tracer_test::ring_mask(radius(random) * 0.6, 0),
                               glyph_set[random() % glyph_set.size()]};
        for (int k = 0; k < 3; ++k) {
            const Mask &m = layers[k];
            const std::size_t left = random() % (side - std::min(side, m.width) + 1);
            const std::size_t top = random() % (side - std::min(side, m.height) + 1);
            for (std::size_t y = 0; y < m.height && top + y < side; ++y)
                for (std::size_t x = 0; x < m.width && left + x < side; ++x)
                    if (m.at(x, y))
                        index[(top + y) * side + left + x] = 1 + (round + 2 * k) % 5;
        }
        std::vector<std::uint8_t> rgba;
        for (int i : index)
            rgba.insert(rgba.end(), {palette[i][0], palette[i][1], palette[i][2], 255});
        const auto outcome = tracer_test::trace(rgba.data(), side, side, kColorSpline);
        ASSERT_TRUE(outcome.svg) << outcome.error.value_or("");
        const auto shapes = tracer_test::filled_shapes(*outcome.svg);
        const Agreement a = compare(
            side, side,
            [&](std::size_t x, std::size_t y, std::size_t u, std::size_t v) {
                return index[y * side + x] == index[v * side + u];
            },
            [&](std::size_t x, std::size_t y) {
                const auto *top = tracer_test::top_shape_at(shapes, x + 0.5, y + 0.5);
                return top != nullptr && top->colour == palette[index[y * side + x]];
            });
        expect_close(a, "colour round " + std::to_string(round));
    }
}

} // namespace
