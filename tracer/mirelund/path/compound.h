// One shape's outlines: the outer outline first, then its holes, all of one kind (integer
// outlines for `Pixel` and `Polygon`, splines for `Spline`), in image coordinates.
#pragma once

#include "mirelund/path/paths.h"
#include "mirelund/path/point.h"
#include "mirelund/path/spline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirelund::path::compound {

using CompoundPathElement = std::variant<paths::PathI32, spline::Spline>;

struct CompoundPath {
    std::vector<CompoundPathElement> paths;

    friend bool operator==(const CompoundPath &, const CompoundPath &) = default;
};

// The SVG data of a compound path, written relative to its first point, and that point (the
// translate that moves it back). No elements: empty data and (0, 0). A first element without
// points throws std::logic_error.
struct CompoundPathText {
    std::string data;
    point::PointF64 translate;
};
CompoundPathText to_svg_string(const CompoundPath &path, std::optional<std::uint32_t> precision);

} // namespace mirelund::path::compound
