// Point path text. Input: a closed integer path and a shift. Output: "M.. L.. Z " data.
// Invariant: the last point repeats the first and is never written.
#include "mirelund/path/paths.h"

#include "mirelund/path/number_format.h"

namespace mirelund::path::paths {

namespace {

void append_point(std::string &out, const point::PointI32 &p)
{
    point::NumberFormat::append(out, p.x);
    out.push_back(',');
    point::NumberFormat::append(out, p.y);
}

} // namespace

void append_path_i32_svg(std::string &out, const PathI32 &path, const point::PointI32 &shift)
{
    const auto &points = path.path;
    if (!points.empty()) {
        out.push_back('M');
        append_point(out, point::wrapping_add(points.front(), shift));
        out.push_back(' ');
    }
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        out.push_back('L');
        append_point(out, point::wrapping_add(points[i], shift));
        out.push_back(' ');
    }
    out.append("Z ");
}

std::string path_i32_to_svg_string(const PathI32 &path, const point::PointI32 &shift)
{
    std::string out;
    append_path_i32_svg(out, path, shift);
    return out;
}

} // namespace mirelund::path::paths
