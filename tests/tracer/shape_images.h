// Smooth test shapes as coverage masks: discs, rings and glyphs drawn from round strokes.
// A pixel is ink when its centre lies inside the shape.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace tracer_test {

struct Mask {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<bool> ink;
    bool at(std::size_t x, std::size_t y) const { return ink[y * width + x]; }
};

template <typename Inside> Mask draw_mask(std::size_t width, std::size_t height, Inside &&inside)
{
    Mask mask{width, height, std::vector<bool>(width * height)};
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            mask.ink[y * width + x] = inside(x + 0.5, y + 0.5);
    return mask;
}

// A disc (inner radius 0) or a ring centred in an image with a margin of three pixels.
inline Mask ring_mask(double outer, double inner, double offset_x = 0.0, double offset_y = 0.0)
{
    const auto side = static_cast<std::size_t>(std::ceil(2.0 * outer)) + 6;
    const double cx = side / 2.0 + offset_x;
    const double cy = side / 2.0 + offset_y;
    return draw_mask(side, side, [&](double x, double y) {
        const double r = std::hypot(x - cx, y - cy);
        return r <= outer && r >= inner;
    });
}

// Glyph strokes in a box one unit wide and one unit tall (y down): straight pieces and arcs of
// ellipses, angles in degrees, drawn with round ends.
struct Stroke {
    double x0, y0, x1, y1;       // a line; or centre (x0, y0), radii (x1, y1) for an arc
    double from = 0.0, to = 0.0; // an arc when they differ
};

struct Glyph {
    char name;
    std::vector<Stroke> strokes;
};

inline const std::vector<Glyph> &glyphs()
{
    static const std::vector<Glyph> all = {
        {'O', {{0.5, 0.5, 0.38, 0.42, 0, 360}}},
        {'C', {{0.55, 0.5, 0.38, 0.42, 45, 315}}},
        {'S', {{0.5, 0.29, 0.3, 0.21, 0, 270}, {0.5, 0.71, 0.3, 0.21, 180, 450}}},
        {'e', {{0.5, 0.62, 0.32, 0.3, 25, 360}, {0.18, 0.62, 0.82, 0.62}}},
        {'a',
         {{0.45, 0.7, 0.27, 0.22, 0, 360}, {0.72, 0.35, 0.72, 0.92}, {0.45, 0.42, 0.27, 0.18, 180, 360}}},
        {'g', {{0.45, 0.45, 0.27, 0.25, 0, 360}, {0.72, 0.2, 0.72, 0.75}, {0.45, 0.75, 0.27, 0.2, 0, 160}}},
        {'B',
         {{0.2, 0.08, 0.2, 0.92},
          {0.2, 0.08, 0.5, 0.08},
          {0.2, 0.5, 0.55, 0.5},
          {0.2, 0.92, 0.55, 0.92},
          {0.5, 0.29, 0.26, 0.21, -90, 90},
          {0.55, 0.71, 0.3, 0.21, -90, 90}}},
        {'R',
         {{0.2, 0.08, 0.2, 0.92},
          {0.2, 0.08, 0.5, 0.08},
          {0.2, 0.5, 0.5, 0.5},
          {0.5, 0.29, 0.28, 0.21, -90, 90},
          {0.5, 0.5, 0.82, 0.92}}},
        {'8', {{0.5, 0.28, 0.26, 0.2, 0, 360}, {0.5, 0.7, 0.32, 0.22, 0, 360}}},
        {'3', {{0.48, 0.29, 0.28, 0.21, -160, 90}, {0.48, 0.71, 0.32, 0.21, -90, 160}}},
        {'2', {{0.5, 0.3, 0.3, 0.22, -180, 30}, {0.76, 0.41, 0.2, 0.92}, {0.2, 0.92, 0.82, 0.92}}},
        {'&',
         {{0.4, 0.25, 0.18, 0.17, 0, 360},
          {0.3, 0.4, 0.85, 0.92},
          {0.42, 0.7, 0.28, 0.22, 60, 300},
          {0.56, 0.5, 0.8, 0.6}}},
    };
    return all;
}

namespace detail {

inline double segment_distance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    const double t = length > 0.0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace detail

// The glyph `size` pixels tall with strokes `weight` pixels wide, in an image with a margin of
// three pixels.
inline Mask glyph_mask(const Glyph &glyph, double size, double weight)
{
    constexpr double degrees = 3.141592653589793 / 180.0;
    struct Piece {
        double ax, ay, bx, by;
    };
    const double margin = 3.0 + weight / 2.0;
    std::vector<Piece> pieces;
    for (const Stroke &s : glyph.strokes) {
        if (s.from == s.to) {
            pieces.push_back(
                {margin + s.x0 * size, margin + s.y0 * size, margin + s.x1 * size, margin + s.y1 * size});
            continue;
        }
        const int steps = 96;
        auto at = [&](int k, double &x, double &y) {
            const double a = (s.from + (s.to - s.from) * k / steps) * degrees;
            x = margin + (s.x0 + s.x1 * std::cos(a)) * size;
            y = margin + (s.y0 + s.y1 * std::sin(a)) * size;
        };
        for (int k = 0; k < steps; ++k) {
            Piece piece{};
            at(k, piece.ax, piece.ay);
            at(k + 1, piece.bx, piece.by);
            pieces.push_back(piece);
        }
    }
    const auto side = static_cast<std::size_t>(std::ceil(size + 2.0 * margin));
    return draw_mask(side, side, [&](double x, double y) {
        for (const Piece &p : pieces)
            if (detail::segment_distance(x, y, p.ax, p.ay, p.bx, p.by) <= weight / 2.0)
                return true;
        return false;
    });
}

// Every glyph at a few sizes and weights.
inline std::vector<Mask> glyph_set()
{
    std::vector<Mask> set;
    for (const Glyph &glyph : glyphs())
        for (const auto &[size, weight] : {std::pair{24.0, 3.5}, std::pair{40.0, 5.0}, std::pair{64.0, 8.0}})
            set.push_back(glyph_mask(glyph, size, weight));
    return set;
}

} // namespace tracer_test
