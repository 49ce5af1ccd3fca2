// Figures for the tracing engine against its targets, in one run, each large case as a whole
// process (read the pixels, trace, write the SVG) in a child of its own, so its time and peak
// memory are its own:
//  - the 256 px live-preview glyph, binary spline (target under 1 ms), in process;
//  - a 2048 x 2048 scan-like page with 1, 5 and 10% of the pixels flipped, read from a PBM file,
//    in polygon and spline modes, against `potrace -s` on the same file (targets: polygon at or
//    under potrace, spline under 1.2 x potrace);
//  - a 2048 x 2048 smooth multicolour image in colour spline mode (target under 1.5 s), and
//    2048 x 2048 colour noise, the clustering's worst case; peak memory under 60 bytes per pixel
//    on both. Their times are of the trace and the writing alone, their pixels made in the child.
#include "nookly_trace.h"
#include "tracer_inputs.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Run {
    double ms = -1;
    double peak_mb = 0;
};

// Runs `work` in a child process and waits for it: wall time from fork to exit, peak RSS.
template <typename F> Run in_child(F &&work)
{
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {ms_since(start), usage.ru_maxrss / 1024.0};
}

Run run_command(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {ms_since(start), usage.ru_maxrss / 1024.0};
}

// The median time of five runs, with the peak memory of the last.
template <typename F> Run median_of_five(F &&once)
{
    std::vector<double> times;
    Run last;
    for (int i = 0; i < 5; ++i) {
        last = once();
        times.push_back(last.ms);
    }
    last.ms = median(times);
    return last;
}

bool write_file(const std::string &path, std::string_view bytes)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::string pbm_of(const std::vector<std::uint8_t> &rgba, int side)
{
    std::string out = "P4\n" + std::to_string(side) + " " + std::to_string(side) + "\n";
    std::string row((side + 7) / 8, '\0');
    for (int y = 0; y < side; ++y) {
        std::fill(row.begin(), row.end(), '\0');
        for (int x = 0; x < side; ++x)
            if (rgba[(std::size_t(y) * side + x) * 4] < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

// The whole process on our side: reads the PBM file, expands it to RGBA, traces, writes the SVG.
bool trace_pbm_file(const std::string &path, std::uint8_t mode)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    int width = 0, height = 0;
    if (!file || std::fscanf(file, "P4 %d %d", &width, &height) != 2 || std::fgetc(file) == EOF)
        return false;
    const std::size_t stride = (width + 7) / 8;
    std::vector<std::uint8_t> bits(stride * height);
    const bool read = std::fread(bits.data(), 1, bits.size(), file) == bits.size();
    std::fclose(file);
    if (!read)
        return false;
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bits[y * stride + x / 8] & (0x80 >> (x % 8)))
                std::memset(&rgba[(std::size_t(y) * width + x) * 4], 0, 3);
    char *svg = nookly_trace(rgba.data(), width, height, 2, 6, 60, 45, 8, 4.0, mode, true, nullptr);
    if (svg == nullptr)
        return false;
    const bool written = write_file("/dev/null", svg);
    nookly_free_string(svg);
    return written;
}

bool trace_colour(const std::vector<std::uint8_t> &rgba, int side)
{
    char *svg = nookly_trace(rgba.data(), side, side, 4, 6, 60, 45, 8, 4.0, 0, false, nullptr);
    if (svg == nullptr)
        return false;
    const bool written = write_file("/dev/null", svg);
    nookly_free_string(svg);
    return written;
}

// The colour case `name` on its own: makes the pixels, traces them, writes the document, and
// prints the time of the trace and the writing in ms and the peak resident memory in kB.
int color_case(const std::string &name)
{
    const int side = 2048;
    const auto rgba = name == "clouds" ? tracer_bench::clouds(side) : tracer_bench::color_noise(side);
    const auto start = Clock::now();
    if (!trace_colour(rgba, side))
        return 1;
    const double ms = ms_since(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--colour")
        return color_case(argv[2]);
    int failures = 0;
    {
        const int side = 256;
        const auto rgba = tracer_bench::preview_glyph(side);
        std::vector<double> times;
        for (int i = 0; i < 50; ++i) {
            const auto start = Clock::now();
            char *svg = nookly_trace(rgba.data(), side, side, 2, 6, 60, 45, 8, 4.0, 0, true, nullptr);
            times.push_back(ms_since(start));
            failures += svg == nullptr;
            nookly_free_string(svg);
        }
        std::printf("preview 256 px, binary spline: %.3f ms (median of 50; target < 1 ms)\n", median(times));
    }

    const int big = 2048;
    const std::string pbm = "/tmp/nookly_tracer_bench_" + std::to_string(getpid()) + ".pbm";
    for (const int percent : {1, 5, 10}) {
        if (!write_file(pbm, pbm_of(tracer_bench::scan_page(big, percent / 100.0), big))) {
            ++failures;
            continue;
        }
        const Run peer = median_of_five([&] {
            return run_command({"potrace", "-s", "-o", "/dev/null", pbm});
        });
        std::printf("scan 2048 px, %2d%% noise, potrace -s: %.1f ms, peak %.0f MB\n", percent, peer.ms,
                    peer.peak_mb);
        struct Mode {
            std::uint8_t mode;
            const char *name;
            double factor;
        };
        for (const auto &[mode, name, factor] : {Mode{1, "polygon", 1.0}, Mode{0, "spline", 1.2}}) {
            const Run ours =
                median_of_five([&] { return in_child([&] { return trace_pbm_file(pbm, mode); }); });
            failures += ours.ms < 0;
            std::printf("scan 2048 px, %2d%% noise, binary %-7s: %.1f ms, peak %.0f MB, %.2f x potrace "
                        "(target <= %.1f x)\n",
                        percent, name, ours.ms, ours.peak_mb, peer.ms > 0 ? ours.ms / peer.ms : 0.0, factor);
        }
    }
    std::remove(pbm.c_str());

    // Each colour case runs in a fresh process of this program, which makes its own pixels: its
    // peak then holds nothing of this one's, nor of its allocator's state.
    struct ColorCase {
        const char *name;
        const char *target;
    };
    for (const ColorCase &c :
         {ColorCase{"clouds", "target < 1500 ms"}, ColorCase{"noise", "no time target"}}) {
        const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --colour " + c.name;
        FILE *child = popen(command.c_str(), "r");
        double ms = -1;
        long peak_kb = 0;
        const bool read = child != nullptr && std::fscanf(child, "%lf %ld", &ms, &peak_kb) == 2;
        const bool ok = child != nullptr && pclose(child) == 0 && read;
        failures += !ok;
        std::printf(
            "%s %d px, colour spline: %.1f ms (%s), peak %.0f MB = %.1f bytes per pixel with the input "
            "and the program (target < 60)\n",
            c.name, big, ms, c.target, peak_kb / 1024.0, peak_kb * 1024.0 / (double(big) * big));
    }
    return failures == 0 ? 0 : 1;
}
