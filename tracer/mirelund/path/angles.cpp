#include "mirelund/path/angles.h"

#include <cmath>

namespace mirelund::path {

namespace {
constexpr double pi = 3.141592653589793;
constexpr double two_pi = 2.0 * pi;
} // namespace

double signed_angle(const point::PointF64 &v)
{
    const double length = point::norm(v);
    const double angle = std::acos(v.x / length);
    return std::signbit(v.y / length) ? -angle : angle;
}

double turn(double from, double to)
{
    // The order of the operations is part of the result: (to + 2 pi) - from, not to - from + 2 pi.
    double delta = from > to ? to + two_pi - from : to - from;
    if (delta > pi)
        delta -= two_pi;
    return delta;
}

double turn_between(const point::PointF64 &incoming, const point::PointF64 &outgoing)
{
    return turn(signed_angle(incoming), signed_angle(outgoing));
}

} // namespace mirelund::path
