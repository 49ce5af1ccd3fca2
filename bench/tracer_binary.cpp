// Binary tracing of a 256 x 256 glyph-like image in the three curve modes, as the live preview
// does on every parameter change. Prints the median wall time of repeated traces.
#include "nookly_trace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A thick ring with a dot inside, two bars, a diagonal stroke and a sprinkle of specks: round
// outlines, holes, islands and staircases, all at once.
std::vector<std::uint8_t> glyph(int side)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 255);
    std::uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x - side * 0.5;
            const double dy = y - side * 0.45;
            const double r = std::sqrt(dx * dx + dy * dy);
            bool ink = (r > side * 0.22 && r < side * 0.36) || r < side * 0.06;
            ink = ink || (y > side * 0.85 && y < side * 0.92 && x > side * 0.1 && x < side * 0.9);
            ink = ink || (x > side * 0.05 && x < side * 0.1 && y > side * 0.1 && y < side * 0.8);
            ink = ink || std::abs(x - y) < side / 40;
            noise = noise * 1664525u + 1013904223u;
            if ((noise >> 24) < 2)
                ink = !ink;
            if (ink) {
                const std::size_t i = (static_cast<std::size_t>(y) * side + x) * 4;
                rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            }
        }
    }
    return rgba;
}

double median_ms(const std::vector<std::uint8_t> &rgba, int side, std::uint8_t mode, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        char *error = nullptr;
        char *svg = nookly_trace(rgba.data(), side, side, 2, 6, 60, 45, 8, 4.0, mode, true, &error);
        const auto end = std::chrono::steady_clock::now();
        if (svg == nullptr) {
            std::fprintf(stderr, "trace failed: %s\n", error ? error : "?");
            nookly_free_string(error);
            return -1;
        }
        nookly_free_string(svg);
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    for (const int side : {256, 1024}) {
        const auto rgba = glyph(side);
        const int runs = side <= 256 ? 50 : 10;
        const struct {
            const char *name;
            std::uint8_t mode;
        } modes[] = {{"pixel", 2}, {"polygon", 1}, {"spline", 0}};
        for (const auto &m : modes)
            std::printf("binary %4d px %-8s %8.2f ms\n", side, m.name, median_ms(rgba, side, m.mode, runs));
    }
    return 0;
}
