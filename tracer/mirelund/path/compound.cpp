// Compound path text. Input: the outlines of one shape. Output: their data written relative to
// the first point of the first outline, and that point as the translate back into place.
#include "mirelund/path/compound.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace mirelund::path::compound {

namespace {

// Truncation toward zero, saturating at the 32-bit limits (NaN gives 0).
std::int32_t saturating_i32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

point::PointF64 first_point(const CompoundPathElement &element)
{
    if (const auto *path = std::get_if<paths::PathI32>(&element)) {
        if (path->path.empty())
            throw std::logic_error("compound path starts with an empty outline");
        return point::to_f64(path->path.front());
    }
    const auto &spline = std::get<spline::Spline>(element);
    if (spline.points.empty())
        throw std::logic_error("compound path starts with an empty outline");
    return spline.points.front();
}

} // namespace

CompoundPathText to_svg_string(const CompoundPath &path, std::optional<std::uint32_t> precision)
{
    CompoundPathText text;
    if (path.paths.empty())
        return text;
    const point::PointF64 origin = first_point(path.paths.front());
    const point::PointF64 float_shift{-origin.x, -origin.y};
    const point::PointI32 int_shift{saturating_i32(-origin.x), saturating_i32(-origin.y)};
    for (const CompoundPathElement &element : path.paths) {
        if (const auto *outline = std::get_if<paths::PathI32>(&element))
            paths::append_path_i32_svg(text.data, *outline, int_shift);
        else
            spline::append_spline_svg(text.data, std::get<spline::Spline>(element), float_shift, precision);
    }
    text.translate = origin;
    return text;
}

} // namespace mirelund::path::compound
