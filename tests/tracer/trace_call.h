// One call of the flat interface with every parameter spelled out, and its answer as values.
#pragma once

#include "mirelund/image.h"
#include "nookly_trace.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tracer_test {

struct TraceOutcome {
    std::optional<std::string> svg;
    std::optional<std::string> error;
};

// Every parameter of `nookly_trace`; the defaults trace ink exactly: no speckle filter, pixel
// outlines, shortest numbers.
struct TraceParams {
    std::size_t filter_speckle = 0;
    std::int32_t color_precision = 6;
    std::int32_t corner_threshold = 60;
    std::int32_t splice_threshold = 45;
    std::uint32_t path_precision = 0;
    double segment_length = 4.0;
    std::uint8_t mode = 2;
    bool binary = true;
};

inline TraceOutcome trace(const std::uint8_t *rgba, std::size_t width, std::size_t height,
                          const TraceParams &p = {})
{
    char *error = nullptr;
    char *svg =
        nookly_trace(rgba, width, height, p.filter_speckle, p.color_precision, p.corner_threshold,
                     p.splice_threshold, p.path_precision, p.segment_length, p.mode, p.binary, &error);
    TraceOutcome outcome;
    if (svg != nullptr)
        outcome.svg = svg;
    if (error != nullptr)
        outcome.error = error;
    nookly_free_string(svg);
    nookly_free_string(error);
    return outcome;
}

inline TraceOutcome trace(const mirelund::image::format::ColorImage &image, const TraceParams &p = {})
{
    return trace(image.pixels.data(), image.width, image.height, p);
}

// The whole document the engine writes around `paths`.
inline std::string svg_document(std::size_t width, std::size_t height, const std::string &paths)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Generator: mirelund Ombrel 0.6.5 -->\n"
           "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n" + paths + "</svg>\n";
}

} // namespace tracer_test
