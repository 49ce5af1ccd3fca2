// Bad input for the flat interface: random sizes up to 64 x 64, random pixels, every curve mode
// and both colour modes, parameters inside and outside the ranges the caller keeps. The engine
// must answer every call with a document or an error text, never both, never neither, and
// never write a number that is not finite.
//
// Valid parameters outside the caller's ranges can ask for far more work than a 64 x 64 image
// suggests: a segment length of zero, below or not a number subdivides every outline ten times
// over (1,024 points for each one), and every decimal of a precision of ten or more is written
// out before trailing zeros are cut. A 44 x 7 image asked for 32,088 decimals that way took a
// minute under the sanitizers, which libFuzzer reported as a hang. Such a unit is a slow valid
// input, not a fault, so the harness keeps each unit's work within a budget: it lowers the
// precision first, then drops rows. The full cases run in the release build's tests.
#include "nookly_trace.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace {

template <typename T> T pick(FuzzedDataProvider &in, T low, T high)
{
    // Mostly the caller's range, sometimes anything at all.
    return in.ConsumeIntegralInRange<std::uint8_t>(0, 7) != 0 ? in.ConsumeIntegralInRange<T>(low, high)
                                                              : in.ConsumeIntegral<T>();
}

double pick_segment_length(FuzzedDataProvider &in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
        return 0.0;
    case 1:
        return -in.ConsumeFloatingPointInRange<double>(0.0, 100.0);
    case 2:
        return std::numeric_limits<double>::infinity();
    case 3:
        return std::numeric_limits<double>::quiet_NaN();
    case 4:
        return in.ConsumeFloatingPointInRange<double>(0.0, 1.0);
    default:
        return in.ConsumeFloatingPointInRange<double>(3.5, 10.0);
    }
}

// Units at this budget took at most 0.6 s under the sanitizers on a machine running three to
// five jobs per core, and 16 s when four fuzzers ran there at a low priority: well below the
// per-unit timeout, so only a hang reaches it.
constexpr double work_budget = 1 << 26;

// Work is counted in digits written. Tracing and fitting cost about 1,400 per outline point;
// a precision of ten or more adds one per decimal for every number written (below ten, numbers
// are written from integers at no extra cost). Each pixel gives up to 32 numbers even when its
// outline is not subdivided (a colour image stacks several layers' outlines, and a splice
// threshold of INT_MIN makes every point a curve of its own).
constexpr double point_cost = 1400;
constexpr double numbers_per_pixel = 32;
constexpr std::uint32_t first_written_precision = 10;
constexpr std::uint32_t rejected_precision = 65536; // refused at the first number

// How many outline points each pixel may grow to.
double growth(std::uint8_t mode, double segment_length)
{
    if (mode == 1 || mode == 2) // polygon and pixel outlines are not subdivided
        return 1;
    if (!(segment_length > 0)) // zero, negative or not a number: every pass subdivides all
        return 1024;
    return std::clamp(4 / segment_length, 1.0, 1024.0);
}

double digit_cost(std::uint32_t path_precision)
{
    if (path_precision < first_written_precision || path_precision >= rejected_precision)
        return 0;
    return path_precision;
}

double implied_work(std::size_t width, std::size_t height, double growth, std::uint32_t path_precision)
{
    return static_cast<double>(width) * static_cast<double>(height) *
           (growth * point_cost + std::max(growth, numbers_per_pixel) * digit_cost(path_precision));
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto width = in.ConsumeIntegralInRange<std::size_t>(0, 64);
    auto height = in.ConsumeIntegralInRange<std::size_t>(0, 64);
    const auto mode = in.ConsumeIntegral<std::uint8_t>();
    const bool binary = in.ConsumeBool();
    const auto filter_speckle = pick<std::size_t>(in, 0, 16);
    const auto color_precision = pick<std::int32_t>(in, 1, 8);
    const auto corner_threshold = pick<std::int32_t>(in, 0, 180);
    const auto splice_threshold = pick<std::int32_t>(in, 0, 180);
    auto path_precision = pick<std::uint32_t>(in, 0, 12);
    const double segment_length = pick_segment_length(in);
    const bool null_pixels = in.ConsumeIntegralInRange<int>(0, 63) == 0;

    // A small palette gives shapes and flat regions; the rest of the input paints with it.
    std::uint8_t palette[8][4];
    for (auto &colour : palette)
        for (std::uint8_t &channel : colour)
            channel = in.ConsumeIntegral<std::uint8_t>();
    std::vector<std::uint8_t> rgba(width * height * 4);
    for (std::size_t i = 0; i < width * height; ++i) {
        const std::uint8_t *colour = palette[in.ConsumeIntegralInRange<int>(0, 7)];
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + c] = colour[c];
    }

    const double outline_growth = growth(mode, segment_length);
    if (implied_work(width, height, outline_growth, path_precision) > work_budget) {
        if (digit_cost(path_precision) > 0) {
            const double room =
                (work_budget / static_cast<double>(width * height) - outline_growth * point_cost) /
                std::max(outline_growth, numbers_per_pixel);
            path_precision =
                room >= first_written_precision ? static_cast<std::uint32_t>(room) : first_written_precision;
        }
        // The first rows of the picture, as many as the budget allows.
        while (height > 1 && implied_work(width, height, outline_growth, path_precision) > work_budget)
            --height;
    }

    char *error = nullptr;
    char *svg = nookly_trace(null_pixels ? nullptr : rgba.data(), width, height, filter_speckle,
                             color_precision, corner_threshold, splice_threshold, path_precision,
                             segment_length, mode, binary, &error);
    check((svg == nullptr) != (error == nullptr));
    if (svg != nullptr) {
        const std::string_view text(svg);
        check(text.starts_with("<?xml") && text.ends_with("</svg>\n"));
        check(text.find("nan") == std::string_view::npos && text.find("inf") == std::string_view::npos);
    } else {
        check(error[0] != '\0');
    }
    nookly_free_string(svg);
    nookly_free_string(error);
    return 0;
}
