// Spline of a smoothed outline. Input: a closed PathF64 of n points (p(n-1) = p0). Output: a
// closed Spline of 1 + 3k points for k cuts, fitted span by span between the splice points.
// Invariant: fewer than 3 points give the single point (0, 0), which the callers drop.
#include "mirelund/path/spline.h"

#include "mirelund/path/fit_span.h"
#include "mirelund/path/splice_points.h"

namespace mirelund::path::spline {

Spline Spline::from_path_f64(const paths::PathF64 &path, double splice_threshold)
{
    const auto &p = path.path;
    const std::size_t n = p.size();
    if (n < 3)
        return Spline{{point::PointF64{0.0, 0.0}}};
    if (n == 3)
        return Spline{{p[0], p[1], p[1], p[1]}};
    const std::size_t m = n - 1;

    const std::vector<bool> splices = mark_splice_points(path, splice_threshold);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < m; ++i)
        if (splices[i])
            cuts.push_back(i);
    if (cuts.empty())
        cuts.push_back(0);
    if (cuts.size() == 1)
        cuts.push_back((cuts[0] + m / 2) % m);

    Spline spline;
    spline.points.reserve(1 + 3 * cuts.size());
    std::vector<point::PointF64> span;
    for (std::size_t c = 0; c < cuts.size(); ++c) {
        const std::size_t a = cuts[c];
        const std::size_t b = cuts[(c + 1) % cuts.size()];
        span.clear();
        if (a < b) {
            span.insert(span.end(), p.begin() + a, p.begin() + b + 1);
        } else {
            span.insert(span.end(), p.begin() + a, p.begin() + m);
            span.insert(span.end(), p.begin(), p.begin() + b + 1);
        }
        const auto segment = fit_span_bezier(span);
        spline.points.insert(spline.points.end(), segment.begin() + (c == 0 ? 0 : 1), segment.end());
    }
    return spline;
}

} // namespace mirelund::path::spline
