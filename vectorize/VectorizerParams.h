#pragma once

#include "platform/Error.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace nookly {

// How the tracing engine draws the outlines it finds. The order is the byte the engine is
// given (0 spline, 1 polygon, 2 pixel).
enum class VectorizerCurveMode { spline, polygon, pixel };

inline constexpr std::array<VectorizerCurveMode, 3> allCurveModes{
    VectorizerCurveMode::spline, VectorizerCurveMode::polygon, VectorizerCurveMode::pixel};

QString rawValue(VectorizerCurveMode mode);
// Exactly "spline", "polygon" or "pixel", compared as they stand; anything else gives none.
std::optional<VectorizerCurveMode> curveModeFromRawValue(const QString &raw);
// The localised name the curve-mode picker shows.
QString title(VectorizerCurveMode mode);
std::uint8_t engineByte(VectorizerCurveMode mode);

// The settings of one trace. Nothing of them is stored: the sheet, its reset and the self-test
// all start from these defaults. Equality compares the floating-point fields numerically, so a
// value that is not a number equals nothing.
struct VectorizerParams {
    std::int64_t filterSpeckle = 4;    // shapes of fewer than its square pixels are dropped
    std::int64_t cornerThreshold = 60; // degrees
    std::int64_t spliceThreshold = 45; // degrees
    double segmentLength = 4.0;
    std::int64_t colorPrecision = 6; // significant bits per channel, colour mode only
    std::int64_t pathPrecision = 8;  // decimals of the SVG numbers
    VectorizerCurveMode mode = VectorizerCurveMode::spline;
    bool binaryMode = true;
    double feather = 0.0;       // blur radius in pixels before tracing
    std::int64_t thickness = 0; // pixels: positive thickens dark strokes, negative thins them
    bool invert = false;
    std::int64_t resolution = 256; // side of the sheet's source raster, cap of the trace canvas

    // Every numeric field within the range the engine and the filters accept (the panel's
    // slider ranges; the path precision is bounded below only). `resolution` is copied as it is.
    VectorizerParams clamped() const;

    friend bool operator==(const VectorizerParams &, const VectorizerParams &) = default;
};

// The failure of a trace, shown by its description alone.
class VectorizerError : public Error {
  public:
    enum class Kind { ffiFailed, svgToPDFFailed };

    // The engine gave no document: its own error text, "unknown FFI error" or "empty SVG output".
    static VectorizerError ffiFailed(const QString &message);
    // The SVG could not be drawn into a PDF.
    static VectorizerError svgToPDFFailed();

    Kind kind() const { return kind_; }
    // The engine's message for `ffiFailed`; empty otherwise.
    const QString &message() const { return message_; }

  private:
    VectorizerError(Kind kind, QString message, QString description)
        : Error(std::move(description)), kind_(kind), message_(std::move(message))
    {
    }

    Kind kind_;
    QString message_;
};

} // namespace nookly
