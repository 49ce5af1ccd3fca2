#include "mirelund/path/bezier_fitter.h"

#include <cmath>
#include <cstddef>

namespace mirelund::path::bezier {

namespace {

using point::PointF64;

constexpr int newton_passes = 8;
// Reparameterising pays off only when the fit is already close: within this factor of the error.
constexpr double newton_reach = 4.0;
// Points this close to an end of the run (in pixels) decide its tangent there.
constexpr double tangent_reach = 3.0;

double dot(const PointF64 &a, const PointF64 &b)
{
    return a.x * b.x + a.y * b.y;
}

bool finite(const PointF64 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Unit vector, or (0, 0) for a vector too short to have a direction.
PointF64 unit(const PointF64 &v)
{
    const double length = point::norm(v);
    if (!(length > 0.0) || !std::isfinite(length))
        return {0.0, 0.0};
    return {v.x / length, v.y / length};
}

PointF64 evaluate(const CubicSegment &s, double t)
{
    const double mt = 1.0 - t;
    const double b0 = mt * mt * mt;
    const double b1 = 3.0 * t * mt * mt;
    const double b2 = 3.0 * t * t * mt;
    const double b3 = t * t * t;
    return {s.start.x * b0 + s.control1.x * b1 + s.control2.x * b2 + s.end.x * b3,
            s.start.y * b0 + s.control1.y * b1 + s.control2.y * b2 + s.end.y * b3};
}

class Fitter {
  public:
    Fitter(std::span<const PointF64> points, double max_error)
        : points_(points), error_squared_(max_error * max_error)
    {
    }

    std::vector<CubicSegment> run()
    {
        const std::size_t last = points_.size() - 1;
        fit(0, last, end_tangent(0, last), end_tangent(last, 0));
        return std::move(segments_);
    }

  private:
    // The direction in which the run leaves points[from], walking towards `last` (either way):
    // the sum of the offsets of the points up to the first one `tangent_reach` away, so that the
    // last stair step of a traced outline alone does not set the whole segment's direction. A
    // run without a distinct point has no direction.
    PointF64 end_tangent(std::size_t from, std::size_t last) const
    {
        const PointF64 &origin = points_[from];
        PointF64 sum{0.0, 0.0};
        for (std::size_t i = from; i != last;) {
            i = last > from ? i + 1 : i - 1;
            const PointF64 offset = points_[i] - origin;
            const double distance = point::norm(offset);
            if (!std::isfinite(distance))
                break;
            sum = sum + offset;
            if (distance >= tangent_reach)
                break;
        }
        const PointF64 t = unit(sum);
        // Offsets that cancel out (a run doubling back on itself) leave the nearest distinct
        // point's direction.
        return t.x == 0.0 && t.y == 0.0 ? nearest_direction(from, last) : t;
    }

    PointF64 nearest_direction(std::size_t from, std::size_t last) const
    {
        for (std::size_t i = from; i != last;) {
            i = last > from ? i + 1 : i - 1;
            const PointF64 t = unit(points_[i] - points_[from]);
            if (t.x != 0.0 || t.y != 0.0)
                return t;
        }
        return {0.0, 0.0};
    }

    // The split tangent follows the chord through the split point's neighbours, so the two
    // halves meet smoothly.
    PointF64 tangent_centre(std::size_t split) const
    {
        PointF64 t = unit(points_[split - 1] - points_[split + 1]);
        if (t.x == 0.0 && t.y == 0.0)
            t = unit(points_[split - 1] - points_[split]);
        return t;
    }

    // Iterative instead of recursive: a long noisy run may split once per point.
    void fit(std::size_t first, std::size_t last, PointF64 t1, PointF64 t2)
    {
        struct Task {
            std::size_t first, last;
            PointF64 t1, t2;
        };
        std::vector<Task> pending{{first, last, t1, t2}};
        while (!pending.empty()) {
            const Task task = pending.back();
            pending.pop_back();
            std::size_t split = 0;
            if (fit_one(task.first, task.last, task.t1, task.t2, split))
                continue;
            const PointF64 centre = tangent_centre(split);
            // Last in, first out: the left half must be fitted (and emitted) first.
            pending.push_back({split, task.last, {-centre.x, -centre.y}, task.t2});
            pending.push_back({task.first, split, task.t1, centre});
        }
    }

    // Emits a segment and returns true, or returns false with the index to split at.
    bool fit_one(std::size_t first, std::size_t last, const PointF64 &t1, const PointF64 &t2,
                 std::size_t &split)
    {
        const PointF64 &p0 = points_[first];
        const PointF64 &p3 = points_[last];
        if (last - first == 1) {
            const double third = point::norm(p3 - p0) / 3.0;
            emit({p0, p0 + t1 * third, p3 + t2 * third, p3});
            return true;
        }
        if (!chord_parameters(first, last)) {
            // Every point coincides: a segment of zero length is the exact fit.
            emit({p0, p0, p3, p3});
            return true;
        }
        CubicSegment segment = solve(first, last, t1, t2);
        double worst = max_error(first, last, segment, split);
        if (worst < error_squared_) {
            emit(segment);
            return true;
        }
        if (worst < newton_reach * newton_reach * error_squared_) {
            for (int pass = 0; pass < newton_passes; ++pass) {
                reparameterise(first, segment);
                segment = solve(first, last, t1, t2);
                worst = max_error(first, last, segment, split);
                if (worst < error_squared_) {
                    emit(segment);
                    return true;
                }
            }
        }
        return false;
    }

    // Parameters by accumulated chord length, normalised to [0, 1]; false when the run has no
    // length at all.
    bool chord_parameters(std::size_t first, std::size_t last)
    {
        u_.assign(last - first + 1, 0.0);
        for (std::size_t i = first + 1; i <= last; ++i)
            u_[i - first] = u_[i - first - 1] + point::norm(points_[i] - points_[i - 1]);
        const double total = u_.back();
        if (!(total > 0.0) || !std::isfinite(total))
            return false;
        for (double &u : u_)
            u /= total;
        return true;
    }

    // Least squares for the distances of the control points along the end tangents.
    CubicSegment solve(std::size_t first, std::size_t last, const PointF64 &t1, const PointF64 &t2) const
    {
        const PointF64 &p0 = points_[first];
        const PointF64 &p3 = points_[last];
        double c00 = 0.0, c01 = 0.0, c11 = 0.0, x0 = 0.0, x1 = 0.0;
        for (std::size_t i = first; i <= last; ++i) {
            const double t = u_[i - first];
            const double mt = 1.0 - t;
            const double b0 = mt * mt * mt;
            const double b1 = 3.0 * t * mt * mt;
            const double b2 = 3.0 * t * t * mt;
            const double b3 = t * t * t;
            const PointF64 a1 = t1 * b1;
            const PointF64 a2 = t2 * b2;
            c00 += dot(a1, a1);
            c01 += dot(a1, a2);
            c11 += dot(a2, a2);
            const PointF64 rest = points_[i] - (p0 * (b0 + b1) + p3 * (b2 + b3));
            x0 += dot(a1, rest);
            x1 += dot(a2, rest);
        }
        const double det = c00 * c11 - c01 * c01;
        const double chord = point::norm(p3 - p0);
        double alpha1 = 0.0;
        double alpha2 = 0.0;
        if (std::fabs(det) > 1e-12) {
            alpha1 = (x0 * c11 - x1 * c01) / det;
            alpha2 = (c00 * x1 - c01 * x0) / det;
        }
        // A non-positive or vanishing distance would fold the curve back on itself; a third of
        // the chord along each tangent is the safe shape then.
        const double floor = 1e-6 * chord;
        if (!std::isfinite(alpha1) || !std::isfinite(alpha2) || alpha1 < floor || alpha2 < floor) {
            alpha1 = chord / 3.0;
            alpha2 = alpha1;
        }
        return {p0, p0 + t1 * alpha1, p3 + t2 * alpha2, p3};
    }

    // Largest squared distance of an inner point from the curve, and where it lies.
    double max_error(std::size_t first, std::size_t last, const CubicSegment &segment,
                     std::size_t &split) const
    {
        double worst = 0.0;
        split = (first + last) / 2;
        for (std::size_t i = first + 1; i < last; ++i) {
            const PointF64 d = evaluate(segment, u_[i - first]) - points_[i];
            const double error = dot(d, d);
            if (error > worst) {
                worst = error;
                split = i;
            }
        }
        return worst;
    }

    // One Newton step per parameter towards the closest point of the curve.
    void reparameterise(std::size_t first, const CubicSegment &s)
    {
        const PointF64 d1[3] = {(s.control1 - s.start) * 3.0, (s.control2 - s.control1) * 3.0,
                                (s.end - s.control2) * 3.0};
        const PointF64 d2[2] = {(d1[1] - d1[0]) * 2.0, (d1[2] - d1[1]) * 2.0};
        for (std::size_t k = 0; k < u_.size(); ++k) {
            const double t = u_[k];
            const double mt = 1.0 - t;
            const PointF64 q = evaluate(s, t);
            const PointF64 q1 = d1[0] * (mt * mt) + d1[1] * (2.0 * t * mt) + d1[2] * (t * t);
            const PointF64 q2 = d2[0] * mt + d2[1] * t;
            const PointF64 diff = q - points_[first + k];
            const double denominator = dot(q1, q1) + dot(diff, q2);
            if (denominator == 0.0 || !std::isfinite(denominator))
                continue;
            const double next = t - dot(diff, q1) / denominator;
            if (std::isfinite(next))
                u_[k] = next < 0.0 ? 0.0 : (next > 1.0 ? 1.0 : next);
        }
    }

    void emit(CubicSegment segment)
    {
        if (!finite(segment.control1))
            segment.control1 = segment.start;
        if (!finite(segment.control2))
            segment.control2 = segment.end;
        segments_.push_back(segment);
    }

    std::span<const PointF64> points_;
    double error_squared_;
    std::vector<double> u_;
    std::vector<CubicSegment> segments_;
};

} // namespace

std::vector<CubicSegment> fit_cubic_bezier(std::span<const point::PointF64> points, double max_error)
{
    if (points.size() < 2)
        return {};
    return Fitter(points, max_error).run();
}

} // namespace mirelund::path::bezier
