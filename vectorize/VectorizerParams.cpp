/*
 * Maps the curve-mode enumeration to its stored name, its shown title and the byte the engine
 * takes. It also bounds a set of trace parameters to the ranges the panel's sliders offer, and
 * builds the two trace errors with their localised descriptions. clamped works on a copy, so the
 * caller's parameters stay as they are.
 */
#include "vectorize/VectorizerParams.h"

#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

// A floating-point field between `low` and `high`. Not-a-number is the one value the two
// comparisons cannot place, so it is named explicitly instead of falling out of their order.
double clampedReal(double value, double low, double high, double whenNotANumber)
{
    // std::min and std::max both return a not-a-number unchanged, so without this check it would
    // pass through both bounds instead of taking the fallback.
    if (std::isnan(value))
        return whenNotANumber;
    // Example: 12 gives high, and 2 gives low; with segment length's bounds, that is 10 and 3.5.
    return std::max(std::min(value, high), low);
}

} // namespace

QString rawValue(VectorizerCurveMode mode)
{
    switch (mode) {
    case VectorizerCurveMode::spline:
        return QStringLiteral("spline");
    case VectorizerCurveMode::polygon:
        return QStringLiteral("polygon");
    case VectorizerCurveMode::pixel:
        return QStringLiteral("pixel");
    }
    return {};
}

std::optional<VectorizerCurveMode> curveModeFromRawValue(const QString &raw)
{
    // A scan over the three modes, so parsing is the exact inverse of rawValue: "polygon" gives
    // polygon, but "Polygon" or an empty string gives none.
    for (VectorizerCurveMode mode : allCurveModes) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString title(VectorizerCurveMode mode)
{
    switch (mode) {
    case VectorizerCurveMode::spline:
        return text("平滑曲线");
    case VectorizerCurveMode::polygon:
        return text("折线");
    case VectorizerCurveMode::pixel:
        return text("像素");
    }
    return {};
}

std::uint8_t engineByte(VectorizerCurveMode mode)
{
    // The enumerators' declaration order is the engine's code: spline 0, polygon 1, pixel 2.
    return static_cast<std::uint8_t>(mode);
}

VectorizerParams VectorizerParams::clamped() const
{
    VectorizerParams p = *this;
    // Values outside a range snap to its nearer end: a speckle of 20 becomes 16, and −3 becomes 0.
    p.filterSpeckle = std::clamp<std::int64_t>(filterSpeckle, 0, 16);
    p.cornerThreshold = std::clamp<std::int64_t>(cornerThreshold, 0, 180);
    p.spliceThreshold = std::clamp<std::int64_t>(spliceThreshold, 0, 180);
    // Not-a-number becomes the upper bound 10, not the default of 4; the same holds for feather
    // below, which becomes 3.
    p.segmentLength = clampedReal(segmentLength, 3.5, 10.0, 10.0);
    p.colorPrecision = std::clamp<std::int64_t>(colorPrecision, 1, 8);
    // Only the lower bound holds here, so a path precision of 20 passes through even though the
    // slider stops at 12.
    p.pathPrecision = std::max<std::int64_t>(pathPrecision, 0);
    p.feather = clampedReal(feather, 0.0, 3.0, 3.0);
    p.thickness = std::clamp<std::int64_t>(thickness, -8, 8);
    return p;
}

VectorizerError VectorizerError::ffiFailed(const QString &message)
{
    // The engine's text is kept unchanged for message() and is also substituted into the localised
    // description.
    return VectorizerError(Kind::ffiFailed, message, format(text("矢量化失败：%@"), {message}));
}

VectorizerError VectorizerError::svgToPDFFailed()
{
    return VectorizerError(Kind::svgToPDFFailed, QString(), text("SVG → PDF 转换失败"));
}

} // namespace nookly
