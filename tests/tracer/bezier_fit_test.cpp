#include "mirelund/path/bezier_fitter.h"
#include "mirelund/path/fit_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using mirelund::path::bezier::CubicSegment;
using mirelund::path::bezier::fit_cubic_bezier;
using mirelund::path::spline::fit_span_bezier;
using mirelund::point::PointF64;

PointF64 on_curve(const CubicSegment &s, double t)
{
    const double mt = 1 - t;
    const double b0 = mt * mt * mt, b1 = 3 * t * mt * mt, b2 = 3 * t * t * mt, b3 = t * t * t;
    return {s.start.x * b0 + s.control1.x * b1 + s.control2.x * b2 + s.end.x * b3,
            s.start.y * b0 + s.control1.y * b1 + s.control2.y * b2 + s.end.y * b3};
}

bool finite(const PointF64 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Segments follow each other from the first point to the last, with finite coordinates.
void expect_chain(const std::vector<CubicSegment> &segments, const std::vector<PointF64> &points)
{
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().start, points.front());
    EXPECT_EQ(segments.back().end, points.back());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_TRUE(finite(segments[i].control1) && finite(segments[i].control2));
        if (i > 0) {
            EXPECT_EQ(segments[i].start, segments[i - 1].end);
        }
    }
}

// Largest distance of a point from the curve, sampled finely.
double distance_to(const std::vector<CubicSegment> &segments, const PointF64 &p)
{
    double best = INFINITY;
    for (const CubicSegment &s : segments)
        for (int k = 0; k <= 400; ++k) {
            const PointF64 q = on_curve(s, k / 400.0);
            best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
        }
    return best;
}

TEST(BezierFitter, TooFewPointsGiveNoFit)
{
    EXPECT_TRUE(fit_cubic_bezier({}, 1.0).empty());
    const std::vector<PointF64> one{{3, 4}};
    EXPECT_TRUE(fit_cubic_bezier(one, 1.0).empty());
}

TEST(BezierFitter, TwoPointsGiveTheStraightThirds)
{
    const std::vector<PointF64> two{{0, 0}, {6, 0}};
    const auto segments = fit_cubic_bezier(two, 1.0);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].control1, (PointF64{2, 0}));
    EXPECT_EQ(segments[0].control2, (PointF64{4, 0}));
}

TEST(BezierFitter, RecoversASampledCubic)
{
    const CubicSegment truth{{0, 0}, {10, 30}, {40, 30}, {50, 0}};
    std::vector<PointF64> points;
    for (int k = 0; k <= 40; ++k)
        points.push_back(on_curve(truth, k / 40.0));
    const auto segments = fit_cubic_bezier(points, 0.5);
    ASSERT_EQ(segments.size(), 1u);
    // The end tangents average the first three pixels of the run, which on a curve this tight
    // leans them slightly towards the chord.
    EXPECT_NEAR(segments[0].control1.x, 10, 1.5);
    EXPECT_NEAR(segments[0].control1.y, 30, 1.5);
    EXPECT_NEAR(segments[0].control2.x, 40, 1.5);
    EXPECT_NEAR(segments[0].control2.y, 30, 1.5);
}

TEST(BezierFitter, SplitsUntilEveryPointIsWithinTheError)
{
    std::vector<PointF64> zigzag;
    for (int k = 0; k <= 60; ++k)
        zigzag.push_back({k * 1.0, (k / 6) % 2 == 0 ? 0.0 : 8.0});
    const auto segments = fit_cubic_bezier(zigzag, 1.0);
    expect_chain(segments, zigzag);
    EXPECT_GT(segments.size(), 1u);
    for (const PointF64 &p : zigzag)
        EXPECT_LE(distance_to(segments, p), 1.0 + 1e-6);
}

TEST(BezierFitter, DegenerateRunsStayFinite)
{
    const std::vector<std::vector<PointF64>> runs = {
        {{2, 2}, {2, 2}, {2, 2}, {2, 2}},                 // no length at all
        {{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 5}, {5, 5}}, // repeated points, zero tangents
        {{0, 0}, {4, 0}, {0, 0}},                         // back to the start
        {{0, 0}, {1, 0}, {-1, 0}},                        // end offsets that cancel out
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},                 // collinear: singular least squares
    };
    for (const auto &run : runs)
        expect_chain(fit_cubic_bezier(run, 10.0), run);
}

TEST(FitSpan, KeepsTheSpanEndsAndRepairsTwists)
{
    // An arc keeps its two distinct control points on one side of the chord.
    std::vector<PointF64> arc;
    for (int k = 0; k <= 12; ++k) {
        const double a = std::numbers::pi * k / 12;
        arc.push_back({10 - 10 * std::cos(a), -10 * std::sin(a)});
    }
    const auto c = fit_span_bezier(arc);
    EXPECT_EQ(c[0], arc.front());
    EXPECT_EQ(c[3], arc.back());
    EXPECT_NE(c[1], c[2]);
    EXPECT_LT(c[1].y, 0);
    EXPECT_LT(c[2].y, 0);

    // A span that loops: sampled from a cubic whose controls cross over. Both controls move to
    // where the line from the start through the first control meets the line from the second
    // control to the end, (10, -10) for the exact controls.
    const CubicSegment loop{{0, 0}, {30, -30}, {-10, -30}, {20, 0}};
    std::vector<PointF64> looped;
    for (int k = 0; k <= 30; ++k)
        looped.push_back(on_curve(loop, k / 30.0));
    const auto s = fit_span_bezier(looped);
    EXPECT_EQ(s[0], looped.front());
    EXPECT_EQ(s[3], looped.back());
    EXPECT_EQ(s[1], s[2]);
    EXPECT_NEAR(s[1].x, 10, 3);
    EXPECT_NEAR(s[1].y, -10, 3);

    // A straight span: the twist test fails on a zero turn, the controls lie on the line.
    const std::vector<PointF64> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const auto l = fit_span_bezier(line);
    EXPECT_EQ(l[1].y, 0);
    EXPECT_EQ(l[2].y, 0);
}

} // namespace
