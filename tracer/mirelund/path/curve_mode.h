// How an outline is written: the raw pixel-edge walk, a simplified polygon, or cubic splines.
// The values are those of the converter's settings record, not the flat interface's mode byte.
#pragma once

#include <cstdint>

namespace mirelund::path {

enum class CurveMode : std::uint8_t { Pixel = 0, Polygon = 1, Spline = 2 };

} // namespace mirelund::path
