/*
 * Tests the VectorizerParams value type: clamped() bringing each field into range, numeric
 * equality, the raw names and engine bytes of curve modes, and error descriptions. Each clamp case
 * edits a default-constructed value and compares its clamped() with defaults edited to the
 * expected field. A clamp that wrongly changes any other field therefore breaks the comparison.
 */
#include "vectorize/VectorizerParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nookly {
namespace {

// The ranges the table pins down: speckle 0–16, corner at most 180, splice at least 0, colour 1–8,
// segment 3.5–10 and feather 0–3. NaN and +infinity go to the top of their range and −infinity to
// the bottom. Path precision is only floored at 0, thickness is −8 to 8, and resolution and the
// flags pass through unchanged.
TEST(VectorizerParamsTest, ClampedKeepsEveryFieldInItsRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    using Edit = std::function<void(VectorizerParams &)>;
    struct Case {
        const char *name;
        Edit edit;
        // Applied to a fresh default value, so the "defaults" case also proves the defaults are
        // already within range.
        Edit expected; // applied to the defaults
    };
    const Case cases[] = {
        {"defaults", [](auto &) {}, [](auto &) {}},
        {"speckle above", [](auto &p) { p.filterSpeckle = 20; }, [](auto &p) { p.filterSpeckle = 16; }},
        {"speckle below", [](auto &p) { p.filterSpeckle = -3; }, [](auto &p) { p.filterSpeckle = 0; }},
        {"corner", [](auto &p) { p.cornerThreshold = 200; }, [](auto &p) { p.cornerThreshold = 180; }},
        {"splice", [](auto &p) { p.spliceThreshold = -1; }, [](auto &p) { p.spliceThreshold = 0; }},
        {"colour 0", [](auto &p) { p.colorPrecision = 0; }, [](auto &p) { p.colorPrecision = 1; }},
        {"colour 9", [](auto &p) { p.colorPrecision = 9; }, [](auto &p) { p.colorPrecision = 8; }},
        {"segment low", [](auto &p) { p.segmentLength = 2.0; }, [](auto &p) { p.segmentLength = 3.5; }},
        {"segment high", [](auto &p) { p.segmentLength = 12.0; }, [](auto &p) { p.segmentLength = 10.0; }},
        {"segment nan", [=](auto &p) { p.segmentLength = nan; }, [](auto &p) { p.segmentLength = 10.0; }},
        {"segment +inf", [=](auto &p) { p.segmentLength = inf; }, [](auto &p) { p.segmentLength = 10.0; }},
        {"segment -inf", [=](auto &p) { p.segmentLength = -inf; }, [](auto &p) { p.segmentLength = 3.5; }},
        {"feather low", [](auto &p) { p.feather = -1.0; }, [](auto &p) { p.feather = 0.0; }},
        {"feather high", [](auto &p) { p.feather = 5.0; }, [](auto &p) { p.feather = 3.0; }},
        {"feather nan", [=](auto &p) { p.feather = nan; }, [](auto &p) { p.feather = 3.0; }},
        {"feather -inf", [=](auto &p) { p.feather = -inf; }, [](auto &p) { p.feather = 0.0; }},
        {"path 40 stays", [](auto &p) { p.pathPrecision = 40; }, [](auto &p) { p.pathPrecision = 40; }},
        {"path below", [](auto &p) { p.pathPrecision = -1; }, [](auto &p) { p.pathPrecision = 0; }},
        {"thickness low", [](auto &p) { p.thickness = -9; }, [](auto &p) { p.thickness = -8; }},
        {"thickness high", [](auto &p) { p.thickness = 9; }, [](auto &p) { p.thickness = 8; }},
        {"resolution stays", [](auto &p) { p.resolution = 10; }, [](auto &p) { p.resolution = 10; }},
        {"extremes", [](auto &p) { p.filterSpeckle = std::numeric_limits<std::int64_t>::min(); },
         [](auto &p) { p.filterSpeckle = 0; }},
        {"flags copied",
         [](auto &p) {
             p.mode = VectorizerCurveMode::pixel;
             p.binaryMode = false;
             p.invert = true;
         },
         [](auto &p) {
             p.mode = VectorizerCurveMode::pixel;
             p.binaryMode = false;
             p.invert = true;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VectorizerParams input;
        c.edit(input);
        VectorizerParams expected;
        c.expected(expected);
        EXPECT_EQ(input.clamped(), expected);
    }
}

// Doubles compare as numbers: 0.0 equals −0.0, and NaN is unequal to itself, so two params that
// both have a NaN feather are unequal.
TEST(VectorizerParamsTest, EqualityIsNumeric)
{
    VectorizerParams a, b;
    a.feather = 0.0;
    b.feather = -0.0;
    EXPECT_EQ(a, b);
    a.feather = b.feather = std::nan("");
    EXPECT_NE(a, b);
}

// Raw names match exactly: any change of case, a space or an empty string gives nullopt. Every
// mode round-trips through rawValue, and the engine bytes are spline 0, polygon 1 and pixel 2.
TEST(VectorizerParamsTest, CurveModesFromTheirExactRawValues)
{
    EXPECT_EQ(curveModeFromRawValue(QStringLiteral("pixel")), VectorizerCurveMode::pixel);
    EXPECT_EQ(curveModeFromRawValue(QStringLiteral("polygon")), VectorizerCurveMode::polygon);
    for (const char *raw : {"Spline", " spline", "spline ", "SPLINE", ""})
        EXPECT_EQ(curveModeFromRawValue(QString::fromUtf8(raw)), std::nullopt) << raw;
    for (VectorizerCurveMode mode : allCurveModes)
        EXPECT_EQ(curveModeFromRawValue(rawValue(mode)), mode);
    EXPECT_EQ(engineByte(VectorizerCurveMode::spline), 0);
    EXPECT_EQ(engineByte(VectorizerCurveMode::polygon), 1);
    EXPECT_EQ(engineByte(VectorizerCurveMode::pixel), 2);
    EXPECT_EQ(title(VectorizerCurveMode::spline), QStringLiteral("平滑曲线"));
}

// ffiFailed's description is the fixed prefix followed by its message; svgToPDFFailed has a fixed
// text of its own.
TEST(VectorizerParamsTest, ErrorDescriptions)
{
    const VectorizerError ffi = VectorizerError::ffiFailed(QStringLiteral("empty SVG output"));
    EXPECT_EQ(ffi.localizedDescription(), QStringLiteral("矢量化失败：empty SVG output"));
    EXPECT_EQ(ffi.kind(), VectorizerError::Kind::ffiFailed);
    EXPECT_EQ(VectorizerError::svgToPDFFailed().localizedDescription(), QStringLiteral("SVG → PDF 转换失败"));
}

} // namespace
} // namespace nookly
