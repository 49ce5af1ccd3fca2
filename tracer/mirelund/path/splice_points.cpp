/*
 * Walks a closed outline once, summing the signed turn at each distinct point. A splice is flagged
 * where the turn's sign flips or the running sum reaches the threshold, and the sum then restarts
 * at zero.
 */
#include "mirelund/path/splice_points.h"

#include "mirelund/path/angles.h"

#include <cmath>

namespace mirelund::path::spline {

std::vector<bool> mark_splice_points(const paths::PathF64 &path, double splice_threshold)
{
    const auto &p = path.path;
    if (p.size() < 2)
        return {};
    const std::size_t m = p.size() - 1;
    std::vector<bool> splices(m, false);
    auto turn_at = [&](std::size_t i) {
        const point::PointF64 &before = i == 0 ? p[m - 1] : p[i - 1];
        const point::PointF64 &after = i + 1 == m ? p[0] : p[i + 1];
        return turn_between(p[i] - before, after - p[i]);
    };

    const double first = turn_at(0);
    double accumulated = first + 0.0;
    if (std::fabs(accumulated) >= splice_threshold) {
        splices[0] = true;
        accumulated = 0.0;
    }
    // The sign bit, not a comparison: a turn of exactly 0 counts as positive.
    bool last_negative = std::signbit(first);
    for (std::size_t i = 1; i < m; ++i) {
        const double delta = turn_at(i);
        // Point 0 has no sign check because it has no earlier turn. With turns 0.2, 0.3, -0.1 and
        // threshold 1, point 2 is flagged for its sign flip and the sum restarts at 0.
        if (std::signbit(delta) != last_negative) {
            splices[i] = true;
            last_negative = std::signbit(delta);
        }
        if (std::fabs(accumulated + delta) >= splice_threshold)
            splices[i] = true;
        accumulated = splices[i] ? 0.0 : accumulated + delta;
    }
    return splices;
}

} // namespace mirelund::path::spline
