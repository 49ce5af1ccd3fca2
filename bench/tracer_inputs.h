// Synthetic inputs of the engine's benchmarks: a scan-like page with salt-and-pepper noise, a
// smooth multicolour image, colour noise and the live-preview glyph. Deterministic for a seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tracer_bench {

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
};

inline void ink(std::vector<std::uint8_t> &rgba, std::size_t i)
{
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;
}

// Large discs and rings, bars, and lines of blocky text, black on white, with `noise` of the
// pixels flipped: what a dirty scan of a printed page looks like.
inline std::vector<std::uint8_t> scan_page(int side, double noise, std::uint32_t seed = 7)
{
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4, 255);
    struct Disc {
        int x, y, outer, inner;
    };
    Lcg random{seed};
    std::vector<Disc> discs;
    for (int i = 0; i < 40; ++i) {
        const int outer = 20 + int(random.next() % 160);
        discs.push_back(
            {int(random.next() % side), int(random.next() % side), outer, random.next() % 2 ? outer / 2 : 0});
    }
    Lcg flips{seed * 31 + 1};
    const auto threshold = static_cast<std::uint32_t>(noise * 4294967295.0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool on = false;
            if (y % 40 < 14 && (y / 40) % 3 == 0) {
                // A text line: cells of 12 x 14 with strokes picked by a hash of the cell.
                const int cx = x % 12, cy = y % 40;
                const std::uint32_t h = std::uint32_t(x / 12) * 2654435761u ^ std::uint32_t(y / 40) * 40503u;
                on = cx < 9 && ((cx < 2 && (h & 1)) || (cy < 2 && (h & 2)) || (cy > 11 && (h & 4)) ||
                                (cx > 6 && (h & 8)) || (std::abs(cx - cy * 9 / 14) < 2 && (h & 16)));
            }
            for (const Disc &d : discs) {
                const int dx = x - d.x, dy = y - d.y, r2 = dx * dx + dy * dy;
                if (r2 < d.outer * d.outer && r2 >= d.inner * d.inner)
                    on = !on;
            }
            if (flips.next() < threshold)
                on = !on;
            if (on)
                ink(rgba, std::size_t(y) * side + x);
        }
    return rgba;
}

inline double lattice(int x, int y, int octave)
{
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(octave) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

inline double value_noise(double x, double y, int octave)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double a = lattice(ix, iy, octave), b = lattice(ix + 1, iy, octave);
    const double c = lattice(ix, iy + 1, octave), d = lattice(ix + 1, iy + 1, octave);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal clouds in 24 colours (three reds times eight green-blue mixes) and a dark disc.
inline std::vector<std::uint8_t> clouds(int side)
{
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double v[2];
            for (int c = 0; c < 2; ++c) {
                double sum = 0, amplitude = 0.5, frequency = 4.0 / side;
                for (int octave = 0; octave < 5; ++octave) {
                    sum += amplitude * value_noise(x * frequency, y * frequency, octave + 7 * c);
                    amplitude *= 0.5;
                    frequency *= 2;
                }
                v[c] = sum / 0.97;
            }
            std::uint8_t *p = &rgba[(std::size_t(y) * side + x) * 4];
            const int mix = std::min(7, int(v[1] * 8));
            p[0] = std::uint8_t(std::min(2, int(v[0] * 3)) * 110 + 20);
            p[1] = std::uint8_t(mix * 32 + 10);
            p[2] = std::uint8_t(250 - mix * 30);
            p[3] = 255;
            const int dx = x - side * 2 / 3, dy = y - side / 3;
            if (dx * dx + dy * dy < side * side / 36) {
                p[0] = 20;
                p[1] = 15;
                p[2] = 30;
            }
        }
    return rgba;
}

// Every pixel an independent random opaque colour: the worst case of the colour clustering.
inline std::vector<std::uint8_t> color_noise(int side, std::uint32_t seed = 5)
{
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4);
    Lcg random{seed};
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::uint32_t v = random.next();
        rgba[i] = std::uint8_t(v >> 24);
        rgba[i + 1] = std::uint8_t(v >> 16);
        rgba[i + 2] = std::uint8_t(v >> 8);
        rgba[i + 3] = 255;
    }
    return rgba;
}

// The live preview's glyph: a ring with a dot, two bars, a diagonal stroke and a few specks.
inline std::vector<std::uint8_t> preview_glyph(int side)
{
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4, 255);
    Lcg specks{12345};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x - side * 0.5, dy = y - side * 0.45, r = std::sqrt(dx * dx + dy * dy);
            bool on = (r > side * 0.22 && r < side * 0.36) || r < side * 0.06 ||
                      (y > side * 0.85 && y < side * 0.92 && x > side * 0.1 && x < side * 0.9) ||
                      (x > side * 0.05 && x < side * 0.1 && y > side * 0.1 && y < side * 0.8) ||
                      std::abs(x - y) < side / 40;
            if ((specks.next() >> 24) < 2)
                on = !on;
            if (on)
                ink(rgba, std::size_t(y) * side + x);
        }
    return rgba;
}

// The preview glyph in colour: the ring red, the dot blue, the rest dark grey on white.
inline std::vector<std::uint8_t> preview_colour(int side)
{
    std::vector<std::uint8_t> rgba = preview_glyph(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t *p = &rgba[(std::size_t(y) * side + x) * 4];
            const double dx = x - side * 0.5, dy = y - side * 0.45, r = std::sqrt(dx * dx + dy * dy);
            if (p[0] == 0 && r > side * 0.2 && r < side * 0.38)
                p[0] = 220;
            else if (p[0] == 0 && r < side * 0.08)
                p[2] = 200;
            else if (p[0] == 0)
                p[0] = p[1] = p[2] = 50;
        }
    return rgba;
}

} // namespace tracer_bench
