// A 2-D point, used with 32-bit integers (pixel corners: (x, y) is the top-left corner of pixel
// (x, y), y grows downwards) and with 64-bit floats (smoothed outlines and spline points).
#pragma once

#include <cmath>
#include <cstdint>

namespace mirelund::point {

template <typename T> struct Point2 {
    T x{};
    T y{};

    friend bool operator==(const Point2 &, const Point2 &) = default;

    Point2 operator+(const Point2 &other) const { return {x + other.x, y + other.y}; }
    Point2 operator-(const Point2 &other) const { return {x - other.x, y - other.y}; }
    Point2 operator*(T factor) const { return {x * factor, y * factor}; }
    Point2 operator/(T divisor) const { return {x / divisor, y / divisor}; }
};

using PointI32 = Point2<std::int32_t>;
using PointF64 = Point2<double>;

// Outlines are moved with wrapping 32-bit addition, so a shift never overflows into UB.
inline PointI32 wrapping_add(const PointI32 &a, const PointI32 &b)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(a.x) + static_cast<std::uint32_t>(b.x)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(a.y) + static_cast<std::uint32_t>(b.y))};
}

inline PointF64 to_f64(const PointI32 &p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// Euclidean length, from the exact coordinates (integer differences are exact in doubles).
inline double norm(const PointF64 &p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}
inline double norm(const PointI32 &p)
{
    return norm(to_f64(p));
}

} // namespace mirelund::point
