// Figures for the tracing engine against its targets, in one run:
//  - a 256 px monochrome glyph, binary spline mode (live preview; target under 3 ms);
//  - a 2048 x 2048 bitmap of shapes with noise in polygon and spline modes, against the
//    potrace command on the same bitmap (targets: polygon at or under potrace, spline under
//    1.5 x potrace);
//  - a 2048 x 2048 colour image of gradients, shapes and noise in colour mode (targets: under
//    2 s on one core, peak memory under 400 MB).
// The large cases each run in a child process, so every peak RSS figure is that case's own.
#include "nookly_trace.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
};

// Ink where `ink` says, white elsewhere.
template <typename F> std::vector<std::uint8_t> bitmap(int side, F &&ink)
{
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (ink(x, y)) {
                std::uint8_t *p = &rgba[(std::size_t(y) * side + x) * 4];
                p[0] = p[1] = p[2] = 0;
            }
    return rgba;
}

// A ring with a dot, two bars and a diagonal stroke: round outlines, a hole, staircases.
std::vector<std::uint8_t> glyph(int side)
{
    return bitmap(side, [side](int x, int y) {
        const double dx = x - side * 0.5, dy = y - side * 0.45;
        const double r = std::sqrt(dx * dx + dy * dy);
        return (r > side * 0.22 && r < side * 0.36) || r < side * 0.06 ||
               (y > side * 0.85 && y < side * 0.92 && x > side * 0.1 && x < side * 0.9) ||
               (x > side * 0.05 && x < side * 0.1 && y > side * 0.1 && y < side * 0.8) ||
               std::abs(x - y) < side / 40;
    });
}

// Discs, rings and bars scattered over the page, with one pixel in 128 flipped.
std::vector<std::uint8_t> shapes(int side)
{
    struct Disc {
        int x, y, outer, inner;
    };
    Lcg random{7};
    std::vector<Disc> discs;
    for (int i = 0; i < 60; ++i) {
        const int outer = 20 + int(random.next() % 120);
        discs.push_back(
            {int(random.next() % side), int(random.next() % side), outer, random.next() % 2 ? outer / 2 : 0});
    }
    Lcg noise{99};
    return bitmap(side, [&](int x, int y) {
        bool ink = (x / 64 + y / 48) % 7 == 0 && y % 48 < 12;
        for (const Disc &d : discs) {
            const int dx = x - d.x, dy = y - d.y, r2 = dx * dx + dy * dy;
            if (r2 < d.outer * d.outer && r2 >= d.inner * d.inner)
                ink = !ink;
        }
        if ((noise.next() >> 25) == 0)
            ink = !ink;
        return ink;
    });
}

// Two crossing gradients, flat shapes in other colours, and a little noise on every pixel.
std::vector<std::uint8_t> colour_image(int side)
{
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4);
    Lcg noise{2024};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int r = x * 255 / side, g = y * 255 / side, b = 128;
            const int dx = x - side / 3, dy = y - side / 3;
            if (dx * dx + dy * dy < side * side / 25) {
                r = 230;
                g = 40;
                b = 40;
            }
            if (x > side / 2 && x < side * 7 / 8 && y > side / 2 && y < side * 5 / 8) {
                r = 20;
                g = 20;
                b = 200;
            }
            if ((x / 32 + y / 32) % 9 == 0) {
                r = 250;
                g = 250;
                b = 250;
            }
            const int n = int(noise.next() >> 29) - 4;
            std::uint8_t *p = &rgba[(std::size_t(y) * side + x) * 4];
            p[0] = std::uint8_t(std::clamp(r + n, 0, 255));
            p[1] = std::uint8_t(std::clamp(g + n, 0, 255));
            p[2] = std::uint8_t(std::clamp(b - n, 0, 255));
            p[3] = 255;
        }
    return rgba;
}

// One trace with the bridge's default settings; returns its wall time in ms, or -1.
double trace_ms(const std::vector<std::uint8_t> &rgba, int side, std::uint8_t mode, bool binary,
                std::size_t *bytes = nullptr)
{
    char *error = nullptr;
    const auto start = Clock::now();
    char *svg = nookly_trace(rgba.data(), side, side, 4, 6, 60, 45, 8, 4.0, mode, binary, &error);
    const double ms = ms_since(start);
    if (svg == nullptr) {
        std::fprintf(stderr, "trace failed: %s\n", error ? error : "?");
        nookly_free_string(error);
        return -1;
    }
    if (bytes)
        *bytes = std::string(svg).size();
    nookly_free_string(svg);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs `work` in a child process; returns its printed figure (ms) and its peak RSS in MB.
template <typename F> bool in_child(F &&work, double &ms, double &peak_mb)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        const double result = work();
        (void)!write(pipe_fds[1], &result, sizeof result);
        _exit(result < 0 ? 1 : 0);
    }
    close(pipe_fds[1]);
    const bool read_ok = read(pipe_fds[0], &ms, sizeof ms) == sizeof ms;
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !read_ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    peak_mb = usage.ru_maxrss / 1024.0;
    return true;
}

bool write_pbm(const std::vector<std::uint8_t> &rgba, int side, const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P4\n%d %d\n", side, side);
    std::vector<std::uint8_t> row((side + 7) / 8);
    for (int y = 0; y < side; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < side; ++x)
            if (rgba[(std::size_t(y) * side + x) * 4] < 128)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0;
}

} // namespace

int main()
{
    int failures = 0;

    {
        const int side = 256;
        const auto rgba = glyph(side);
        std::vector<double> times;
        for (int i = 0; i < 50; ++i)
            times.push_back(trace_ms(rgba, side, 0, true));
        const double ms = median(times);
        std::printf("glyph 256 px, binary spline: %.3f ms (median of 50; target < 3 ms)\n", ms);
        failures += ms < 0;
    }

    const int big = 2048;
    double potrace_ms = -1;
    {
        const auto rgba = shapes(big);
        const std::string pbm = "/tmp/nookly_tracer_bench_" + std::to_string(getpid()) + ".pbm";
        if (write_pbm(rgba, big, pbm)) {
            const std::string command = "potrace -s -o /dev/null " + pbm;
            std::vector<double> times;
            for (int i = 0; i < 3; ++i) {
                const auto start = Clock::now();
                const int rc = std::system(command.c_str());
                times.push_back(rc == 0 ? ms_since(start) : -1);
            }
            potrace_ms = median(times);
            std::remove(pbm.c_str());
        }
        std::printf("shapes 2048 x 2048, potrace -s: %.1f ms (median of 3)\n", potrace_ms);
        struct Case {
            std::uint8_t mode;
            const char *name;
            double factor;
        };
        for (const Case &c : {Case{1, "polygon", 1.0}, Case{0, "spline", 1.5}}) {
            const std::uint8_t mode = c.mode;
            double ms = -1, peak = 0;
            const bool ok = in_child(
                [&] {
                    std::vector<double> times;
                    for (int i = 0; i < 3; ++i)
                        times.push_back(trace_ms(rgba, big, mode, true));
                    return median(times);
                },
                ms, peak);
            failures += !ok;
            std::printf("shapes 2048 x 2048, binary %s: %.1f ms (median of 3), peak RSS %.0f MB, "
                        "%.2f x potrace (target <= %.1f x)\n",
                        c.name, ms, peak, potrace_ms > 0 ? ms / potrace_ms : 0.0, c.factor);
        }
    }

    {
        const auto rgba = colour_image(big);
        double ms = -1, peak = 0;
        std::size_t bytes = 0;
        const bool ok = in_child([&] { return trace_ms(rgba, big, 0, false, &bytes); }, ms, peak);
        failures += !ok;
        std::printf("colour 2048 x 2048, colour spline: %.1f ms (target < 2000 ms), peak RSS %.0f MB "
                    "(target < 400 MB)\n",
                    ms, peak);
        double poly_ms = -1, poly_peak = 0;
        failures += !in_child([&] { return trace_ms(rgba, big, 1, false); }, poly_ms, poly_peak);
        std::printf("colour 2048 x 2048, colour polygon: %.1f ms, peak RSS %.0f MB\n", poly_ms, poly_peak);
    }
    return failures == 0 ? 0 : 1;
}
