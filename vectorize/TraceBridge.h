#pragma once

#include "vectorize/VectorizerParams.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace nookly {

class Image;

// What a trace gives: the engine's SVG text and a one-page PDF drawn from it.
struct TraceResult {
    QByteArray pdf;
    QByteArray svg;
};

// The two functions of the tracing engine's flat interface. Defaults to the real engine; tests
// put fakes in their place to reach the failures the engine itself never gives.
struct TraceEngine {
    using TraceFunction = char *(*)(const std::uint8_t *rgba, std::size_t width, std::size_t height,
                                    std::size_t filterSpeckle, std::int32_t colorPrecision,
                                    std::int32_t cornerThreshold, std::int32_t spliceThreshold,
                                    std::uint32_t pathPrecision, double segmentLength, std::uint8_t mode,
                                    bool binaryMode, char **errorOut);
    using FreeFunction = void (*)(char *);

    TraceFunction trace;
    FreeFunction freeString;

    static TraceEngine real();
};

// Traces `image` with `params` (clamped first): the image is drawn aspect-fitted and centred on
// an opaque white square canvas, optionally blurred, thickened or thinned and inverted, and its
// straight RGBA bytes go to the engine. Synchronous, safe on any thread, keeps no state.
// Throws VectorizerError.
TraceResult trace(const Image &image, const VectorizerParams &params);
TraceResult trace(const Image &image, const VectorizerParams &params, const TraceEngine &engine);

// The pieces of a trace, for the sheet and the tests.
namespace traceBridge {

// Side of the square trace canvas in pixels: 128 for a bitmap of fewer than 128 pixels on its
// larger side, else that side capped at the larger of `resolution` and 32; without a bitmap
// (a PDF or SVG source) the larger of `resolution` and 32.
std::int64_t canvasSide(const Image &image, std::int64_t resolution);

// `image` aspect-fitted and centred on an opaque white square of `side` pixels, smoothly
// scaled (ARGB32_Premultiplied). A null QImage when the square cannot be made.
QImage drawnOnWhite(const Image &image, std::int64_t side);

// A colour component (0 … 1) as a byte: times 255, halves rounded away from zero, limited to
// 0 … 255; below 0 and not-a-number give 0.
std::uint8_t componentByte(double component);

// Straight (not premultiplied) RGBA bytes of a premultiplied canvas, rows from the top, with
// red, green and blue inverted (1 − c, alpha kept) when `invert` is set.
std::vector<std::uint8_t> straightRGBA(const QImage &canvas, bool invert);

} // namespace traceBridge

} // namespace nookly
