// Spline text. Input: a spline of 1 + 3n points and a shift. Output: "M x y C ... Z " data,
// every number followed by one space.
#include "mirelund/path/spline.h"

#include "mirelund/path/number_format.h"

#include <stdexcept>

namespace mirelund::path::spline {

void append_spline_svg(std::string &out, const Spline &spline, const point::PointF64 &shift,
                       std::optional<std::uint32_t> precision)
{
    const auto &points = spline.points;
    const std::size_t m = points.size();
    if (m < 4)
        return;
    if ((m - 1) % 3 != 0)
        throw std::logic_error("Invalid spline! Length must be 1+3n.");
    auto number = [&](double value) {
        point::NumberFormat::append(out, value, precision);
        out.push_back(' ');
    };
    const point::PointF64 start = points[0] + shift;
    out.push_back('M');
    number(start.x);
    number(start.y);
    for (std::size_t k = 1; k < m; k += 3) {
        out.push_back('C');
        for (std::size_t i = k; i < k + 3; ++i) {
            const point::PointF64 p = points[i] + shift;
            number(p.x);
            number(p.y);
        }
    }
    out.append("Z ");
}

std::string spline_to_svg_string(const Spline &spline, const point::PointF64 &shift,
                                 std::optional<std::uint32_t> precision)
{
    std::string out;
    append_spline_svg(out, spline, shift, precision);
    return out;
}

} // namespace mirelund::path::spline
