#include "mirelund/path/angles.h"
#include "mirelund/path/corners.h"
#include "mirelund/path/smooth.h"
#include "mirelund/path/splice_points.h"
#include "mirelund/path/spline.h"
#include "mirelund/path/subdivide.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using mirelund::path::paths::PathF64;
using mirelund::path::paths::PathI32;
using mirelund::path::spline::Spline;
using mirelund::point::PointF64;
using mirelund::point::PointI32;

constexpr double pi = std::numbers::pi;

double degrees(double d)
{
    return d / 180.0 * pi;
}

PathF64 to_f64(const PathI32 &path)
{
    PathF64 result;
    for (const PointI32 &p : path.path)
        result.path.push_back(mirelund::point::to_f64(p));
    return result;
}

// A 2 x 2 square with a point in the middle of every side, clockwise on screen (y down).
const PathI32 square_clockwise{{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}};
const PathI32 square_anticlockwise{{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}};

void expect_closed_spline(const Spline &spline)
{
    ASSERT_GE(spline.points.size(), 4u);
    EXPECT_EQ((spline.points.size() - 1) % 3, 0u);
    EXPECT_EQ(spline.points.front(), spline.points.back());
    for (const PointF64 &p : spline.points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Angles, SignedDirectionAndTurn)
{
    using mirelund::path::signed_angle;
    using mirelund::path::turn;
    EXPECT_DOUBLE_EQ(signed_angle({1, 0}), 0.0);
    EXPECT_DOUBLE_EQ(signed_angle({0, 1}), pi / 2);
    EXPECT_DOUBLE_EQ(signed_angle({0, -3}), -pi / 2);
    EXPECT_DOUBLE_EQ(signed_angle({-1, 0}), pi);
    // The sign bit decides, so a negative zero y turns pi into -pi.
    EXPECT_DOUBLE_EQ(signed_angle({-1, -0.0}), -pi);
    EXPECT_TRUE(std::isnan(signed_angle({0, 0})));

    EXPECT_DOUBLE_EQ(turn(0, pi / 2), pi / 2);
    EXPECT_DOUBLE_EQ(turn(pi / 2, 0), -pi / 2);
    // Wrapped into (-pi, pi]: half a turn either way is +pi.
    EXPECT_DOUBLE_EQ(turn(0, pi), pi);
    EXPECT_DOUBLE_EQ(turn(pi, 0), pi);
    EXPECT_NEAR(turn(pi - 0.1, -pi + 0.1), 0.2, 1e-12);
    EXPECT_NEAR(turn(-pi + 0.1, pi - 0.1), -0.2, 1e-12);
}

TEST(Corners, TurnsAtLeastTheThresholdAreCorners)
{
    const PathI32 square{{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}};
    EXPECT_EQ(mark_corners(square, degrees(60)), std::vector<bool>(4, true));
    EXPECT_EQ(mark_corners(square, degrees(100)), std::vector<bool>(4, false));
    // Exactly the threshold counts (the turn of 90 degrees against a threshold of 90).
    EXPECT_EQ(mark_corners(square, pi / 2), std::vector<bool>(4, true));
    EXPECT_EQ(mark_corners(square_clockwise, degrees(60)),
              (std::vector<bool>{true, false, true, false, true, false, true, false}));
    // A polygon shrunk to its first point twice has zero-length edges: no corner.
    EXPECT_EQ(mark_corners(PathI32{{{3, 3}, {3, 3}}}, 0.0), std::vector<bool>{false});
    EXPECT_TRUE(mark_corners(PathI32{{{3, 3}}}, 0.0).empty());
}

TEST(Subdivide, PushesMidpointsOutwardAndKeepsCorners)
{
    const PathF64 square{{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}};
    struct Case {
        const char *name;
        std::vector<bool> corners;
        std::vector<PointF64> expected;
        std::vector<bool> expected_corners;
        bool done;
    };
    const Case cases[] = {
        {"no corner",
         {false, false, false, false},
         {{0, 0}, {2, -0.5}, {4, 0}, {4.5, 2}, {4, 4}, {2, 4.5}, {0, 4}, {-0.5, 2}, {0, 0}},
         std::vector<bool>(8, false),
         false},
        // Beside a corner the corner itself takes the place of the outer neighbour.
        {"corner at the start",
         {true, false, false, false},
         {{0, 0}, {2, -0.25}, {4, 0}, {4.5, 2}, {4, 4}, {2, 4.5}, {0, 4}, {-0.25, 2}, {0, 0}},
         {true, false, false, false, false, false, false, false},
         false},
        // A side between two corners stays straight.
        {"all corners",
         {true, true, true, true},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {true, true, true, true},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pass = mirelund::path::paths::subdivide_keep_corners(square, c.corners, 8.0, 1.0);
        EXPECT_EQ(pass.points.path, c.expected);
        EXPECT_EQ(pass.corners, c.expected_corners);
        EXPECT_EQ(pass.done, c.done);
    }
}

TEST(Subdivide, StopsBesideLongSegmentsAndWithinTheSegmentLength)
{
    // The short sides lie next to sides twice as long: only the long sides get a new point.
    const PathF64 strip{{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}};
    const auto pass =
        mirelund::path::paths::subdivide_keep_corners(strip, std::vector<bool>(4, false), 8.0, 0.5);
    ASSERT_EQ(pass.points.path.size(), 7u);
    EXPECT_EQ(pass.points.path[0], (PointF64{0, 0}));
    EXPECT_EQ(pass.points.path[2], (PointF64{2, 0}));
    EXPECT_EQ(pass.points.path[3], (PointF64{2, 1}));
    EXPECT_EQ(pass.points.path[5], (PointF64{0, 1}));
    EXPECT_FALSE(pass.done);

    // A segment length of at least every side: nothing inserted, done after one pass.
    const auto still =
        mirelund::path::paths::subdivide_keep_corners(strip, std::vector<bool>(4, false), 8.0, 2.0);
    EXPECT_EQ(still.points, strip);
    EXPECT_TRUE(still.done);
}

TEST(Smooth, CornersStayAndGrowthIsBounded)
{
    const PathI32 octagon{{{2, 0}, {6, 0}, {8, 2}, {8, 6}, {6, 8}, {2, 8}, {0, 6}, {0, 2}, {2, 0}}};
    // Without corners (45 degree turns against 60) the outline is rounded: points are only
    // inserted, so the polygon stays a subsequence, and ten passes at most double it ten times.
    const PathF64 smoothed = mirelund::path::paths::smooth(octagon, degrees(60), 8.0, 1.0, 10);
    ASSERT_GT(smoothed.path.size(), octagon.path.size());
    EXPECT_LE(smoothed.path.size(), (octagon.path.size() - 1) * 1024 + 1);
    EXPECT_EQ(smoothed.path.front(), smoothed.path.back());
    std::size_t matched = 0;
    for (const PointF64 &p : smoothed.path)
        if (matched < octagon.path.size() && p == mirelund::point::to_f64(octagon.path[matched]))
            ++matched;
    EXPECT_EQ(matched, octagon.path.size());

    // With every vertex a corner nothing moves.
    EXPECT_EQ(mirelund::path::paths::smooth(octagon, degrees(30), 8.0, 1.0, 10), to_f64(octagon));
    // A segment length beyond every side: the polygon itself.
    EXPECT_EQ(mirelund::path::paths::smooth(octagon, degrees(60), 8.0, 10.0, 10), to_f64(octagon));
}

TEST(SplicePoints, AccumulatedTurnAndSignChanges)
{
    using mirelund::path::spline::mark_splice_points;
    struct Case {
        const char *name;
        PathI32 path;
        double threshold;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"every corner", square_clockwise, degrees(45), {1, 0, 1, 0, 1, 0, 1, 0}},
        {"two corners add up", square_clockwise, degrees(100), {0, 0, 1, 0, 0, 0, 1, 0}},
        {"at most one cut", square_clockwise, 4.0, {0, 0, 0, 0, 1, 0, 0, 0}},
        {"never", square_clockwise, 7.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Turns of exactly 0 count as positive, so after the negative corners every point starts
        // a new span.
        {"straight after negative", square_anticlockwise, degrees(100), {0, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mark_splice_points(to_f64(c.path), c.threshold), c.expected);
    }
}

TEST(SplineFromPath, SpansBetweenCuts)
{
    EXPECT_EQ(Spline::from_path_f64(PathF64{{{5, 5}, {5, 5}}}, 1.0).points, (std::vector<PointF64>{{0, 0}}));
    EXPECT_EQ(Spline::from_path_f64(PathF64{{{1, 2}, {3, 4}, {1, 2}}}, 1.0).points,
              (std::vector<PointF64>{{1, 2}, {3, 4}, {3, 4}, {3, 4}}));

    const PathF64 square = to_f64(square_clockwise);
    struct Case {
        const char *name;
        double threshold;
        std::vector<std::size_t> cuts; // the path index at each segment end, in spline order
    };
    const Case cases[] = {
        {"four cuts", degrees(45), {0, 2, 4, 6, 0}},
        {"two cuts", degrees(100), {2, 6, 2}},
        // One cut gets a second one half-way round, which may come before it.
        {"one cut", 4.0, {4, 0, 4}},
        {"no cut", 7.0, {0, 4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Spline spline = Spline::from_path_f64(square, c.threshold);
        expect_closed_spline(spline);
        ASSERT_EQ(spline.points.size(), 1 + 3 * (c.cuts.size() - 1));
        for (std::size_t k = 0; k < c.cuts.size(); ++k)
            EXPECT_EQ(spline.points[3 * k], square.path[c.cuts[k]]);
    }
}

TEST(SplineFromImage, SinglePixelIsDroppedAndShapesClose)
{
    const auto pixel = tracer_test::binary_image({"#"});
    EXPECT_EQ(Spline::from_image(pixel, true, 10, degrees(60), 8.0, 4.0, degrees(45)).points,
              (std::vector<PointF64>{{0, 0}}));

    const auto disc = tracer_test::binary_image({
        "..####..",
        ".######.",
        "########",
        "########",
        "########",
        "########",
        ".######.",
        "..####..",
    });
    for (const bool clockwise : {true, false}) {
        const Spline spline = Spline::from_image(disc, clockwise, 10, degrees(60), 8.0, 4.0, degrees(45));
        expect_closed_spline(spline);
        for (const PointF64 &p : spline.points) {
            EXPECT_GE(p.x, -2.0);
            EXPECT_LE(p.x, 10.0);
            EXPECT_GE(p.y, -2.0);
            EXPECT_LE(p.y, 10.0);
        }
    }
}

} // namespace
