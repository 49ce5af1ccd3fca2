#include "mirelund/path/fit_span.h"

#include "mirelund/path/angles.h"
#include "mirelund/path/bezier_fitter.h"

#include <cmath>

namespace mirelund::path::spline {

namespace {
constexpr double max_fit_error = 10.0;
constexpr double collinear_tolerance = 1e-7;
} // namespace

std::array<point::PointF64, 4> fit_span_bezier(std::span<const point::PointF64> points)
{
    const std::vector<bezier::CubicSegment> segments = bezier::fit_cubic_bezier(points, max_fit_error);
    if (segments.empty())
        return {};
    const point::PointF64 q0 = points.front();
    const point::PointF64 qe = points.back();
    point::PointF64 c1 = segments.front().control1;
    point::PointF64 c2 = segments.front().control2;

    // Twist repair: when the control polygon turns one way at the start and the other way at the
    // first control point, the controls cross over and the segment loops; both controls then move
    // to a single point.
    const double d1 = turn_between(q0 - qe, c1 - q0);
    const double d2 = turn_between(c1 - q0, c2 - c1);
    if (std::signbit(d1) != std::signbit(d2)) {
        const point::PointF64 a = c1 - q0;
        const double k = a.x * (qe.y - c2.y) - (qe.x - c2.x) * a.y;
        const double cross = (q0.y - c2.y) * (qe.x - c2.x) - (q0.x - c2.x) * (qe.y - c2.y);
        if (std::fabs(k) >= collinear_tolerance) {
            // Where the line through q0 along a meets the line through c2 and the end.
            const double t = cross / k;
            c1 = q0 + a * t;
            c2 = c1;
        } else if (std::fabs(a.x * (q0.y - c2.y) - (q0.x - c2.x) * a.y) < collinear_tolerance &&
                   std::fabs(cross) < collinear_tolerance) {
            c1 = (q0 + c1) * 0.5;
            c2 = c1;
        }
    }
    return {q0, c1, c2, qe};
}

} // namespace mirelund::path::spline
