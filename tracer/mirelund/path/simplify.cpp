/*
 * Turns a raw pixel-edge walk into a polygon in two passes: remove_staircase drops step corners by
 * the sign of each input triple's cross product, and reduce_by_penalty extends a chord from an
 * anchor point until some skipped point lies too far from it. Both copy the first and last input
 * points unchanged.
 */
#include "mirelund/path/simplify.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace mirelund::path::simplify {

namespace {

using point::PointI32;

std::int64_t manhattan(const PointI32 &a, const PointI32 &b)
{
    return std::llabs(static_cast<std::int64_t>(a.x) - b.x) +
           std::llabs(static_cast<std::int64_t>(a.y) - b.y);
}

double distance(const PointI32 &a, const PointI32 &b)
{
    const double dx = static_cast<double>(static_cast<std::int64_t>(a.x) - b.x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(a.y) - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Heron's formula in this exact order; the callers ignore NaN (a product negative by rounding, or
// a chord of length 0).
double penalty(const PointI32 &a, const PointI32 &k, const PointI32 &j)
{
    const double side_a = distance(j, a);
    const double side_b = distance(k, j);
    const double side_c = distance(a, k);
    const double s = (side_a + (side_b + side_c)) * 0.5;
    const double area = std::sqrt((s - side_a) * (s * (s - side_b) * (s - side_c)));
    // For example, the points (0,0), (1,1), (2,0) give a chord a-j of length 2 with k one unit off
    // it, so area 1 and penalty 0.5; moving k to (1,2) gives area 2 and penalty 2.
    return area * area / side_a;
}

} // namespace

paths::PathI32 remove_staircase(const paths::PathI32 &path, bool clockwise)
{
    const auto &p = path.path;
    paths::PathI32 result;
    if (p.empty())
        return result;
    result.path.reserve(p.size());
    result.path.push_back(p.front());
    // A one-point path comes back as that point alone, not repeated.
    if (p.size() == 1)
        return result;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const PointI32 &before = p[i - 1];
        const PointI32 &here = p[i];
        const PointI32 &after = p[i + 1];
        if (manhattan(here, before) == 1 || manhattan(here, after) == 1) {
            const std::int64_t c = (static_cast<std::int64_t>(here.x) - before.x) *
                                       (static_cast<std::int64_t>(after.y) - before.y) -
                                   (static_cast<std::int64_t>(here.y) - before.y) *
                                       (static_cast<std::int64_t>(after.x) - before.x);
            // A clockwise walk drops points with negative c, an anticlockwise walk drops those
            // with positive c, and collinear points are always dropped.
            if (c == 0 || (c < 0) == clockwise)
                continue;
        }
        result.path.push_back(here);
    }
    result.path.push_back(p.back());
    return result;
}

paths::PathI32 reduce_by_penalty(const paths::PathI32 &path)
{
    const auto &p = path.path;
    paths::PathI32 result;
    if (p.empty())
        return result;
    result.path.push_back(p.front());
    std::size_t anchor = 0;
    for (std::size_t j = 2; j < p.size(); ++j) {
        if (j < anchor + 2)
            continue;
        double largest = 0.0;
        for (std::size_t k = anchor + 1; k < j; ++k) {
            const double value = penalty(p[anchor], p[k], p[j]);
            if (value > largest) // NaN never compares greater, so it is ignored
                largest = value;
        }
        // p[j - 1] is the last point whose chord from the anchor still stayed under the penalty
        // limit, so it is kept and becomes the anchor for the next chord.
        if (largest >= 1.0) {
            result.path.push_back(p[j - 1]);
            anchor = j - 1;
        }
    }
    // A one-point input gives two copies of that point.
    result.path.push_back(p.back());
    return result;
}

} // namespace mirelund::path::simplify
