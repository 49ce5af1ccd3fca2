// The engine's workloads under Google Benchmark, one trace per iteration with the bridge's
// defaults (speckles under 4 x 4 dropped in colour, 2 x 2 in binary; 60 and 45 degrees; eight
// decimals):
//  - the 256 px live preview: binary spline under 1 ms, colour spline under 10 ms;
//  - a 2048 x 2048 scan-like page with 0, 1, 5 and 10% of the pixels flipped, mode 1 polygon
//    and 0 spline
//    (the whole-process comparison with potrace is in tracer_bench);
//  - a 2048 x 2048 smooth multicolour image, colour spline: under 1.5 s;
//  - colour noise, the clustering's worst case, 512 and 1024 px.
// The counter "bytes/px" is the process's peak resident memory over the pixel count, taken
// after the case: run one case per process (--benchmark_filter) for a figure of its own.
#include "nookly_trace.h"
#include "tracer_inputs.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

namespace {

enum Mode : std::uint8_t { Spline = 0, Polygon = 1 };

void trace(benchmark::State &state, const std::vector<std::uint8_t> &rgba, int side, Mode mode, bool binary)
{
    for (auto _ : state) {
        char *error = nullptr;
        char *svg =
            nookly_trace(rgba.data(), side, side, binary ? 2 : 4, 6, 60, 45, 8, 4.0, mode, binary, &error);
        if (svg == nullptr) {
            state.SkipWithError(error ? error : "trace failed");
            nookly_free_string(error);
            return;
        }
        benchmark::DoNotOptimize(svg);
        nookly_free_string(svg);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["bytes/px"] = usage.ru_maxrss * 1024.0 / (double(side) * side);
    state.counters["px/s"] =
        benchmark::Counter(double(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PreviewBinarySpline(benchmark::State &state)
{
    static const auto rgba = tracer_bench::preview_glyph(256);
    trace(state, rgba, 256, Spline, true);
}
BENCHMARK(BM_PreviewBinarySpline)->Unit(benchmark::kMicrosecond);

void BM_PreviewColorSpline(benchmark::State &state)
{
    static const auto rgba = tracer_bench::preview_colour(256);
    trace(state, rgba, 256, Spline, false);
}
BENCHMARK(BM_PreviewColorSpline)->Unit(benchmark::kMicrosecond);

// Arguments: percent of flipped pixels, curve mode.
void BM_ScanBinary(benchmark::State &state)
{
    const auto rgba = tracer_bench::scan_page(2048, state.range(0) / 100.0);
    trace(state, rgba, 2048, Mode(state.range(1)), true);
}
BENCHMARK(BM_ScanBinary)
    ->ArgsProduct({{0, 1, 5, 10}, {Polygon, Spline}})
    ->ArgNames({"noise%", "mode"})
    ->Unit(benchmark::kMillisecond);

void BM_CloudsColorSpline(benchmark::State &state)
{
    static const auto rgba = tracer_bench::clouds(2048);
    trace(state, rgba, 2048, Spline, false);
}
BENCHMARK(BM_CloudsColorSpline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NoiseColorSpline(benchmark::State &state)
{
    const int side = int(state.range(0));
    const auto rgba = tracer_bench::color_noise(side);
    trace(state, rgba, side, Spline, false);
}
BENCHMARK(BM_NoiseColorSpline)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
