// The converter's settings record, filled once by the flat interface.
#pragma once

#include "mirelund/path/curve_mode.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ombrel::config {

enum class ColorMode : std::uint8_t { Color = 0, Binary = 1 };

using mirelund::path::CurveMode;

// The defaults are those of a typical trace; the flat interface sets every field.
struct Config {
    // Decimals of the numbers in the path data; absent = shortest exact text.
    std::optional<std::uint32_t> path_precision;
    // Its square is the smallest area (in pixels) of a shape that is kept.
    std::size_t filter_speckle = 4;
    double segment_length = 4.0;
    // Smoothing passes at most; the flat interface always sends 10.
    std::size_t max_iterations = 10;
    // Significant bits per channel in the same-colour test, 1 to 8.
    std::int32_t color_precision = 6;
    // The flat interface always sends 16.
    std::int32_t layer_diff = 16;
    // Degrees; the converter turns them into radians once.
    std::int32_t corner_threshold = 60;
    std::int32_t splice_threshold = 45;
    ColorMode color_mode = ColorMode::Color;
    CurveMode mode = CurveMode::Spline;
};

} // namespace ombrel::config
