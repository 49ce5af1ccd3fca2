#include "vectorize/TraceBridge.h"

#include "platform/Image.h"
#include "platform/ImageFilters.h"
#include "platform/SquareCanvas.h"
#include "platform/SvgPdf.h"
#include "tracer/nookly_trace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace nookly {

namespace {

// A canvas larger than this is not made: at 4 bytes a pixel it would pass 256 MB, twice what the
// image readers allow (128 MB). The engine is then handed no pixels and answers with its own error.
constexpr std::int64_t largestCanvasSide = 8192;

// Hands an engine string back to the engine's own free function, once, and never a NULL.
class EngineString {
  public:
    EngineString(char *s, TraceEngine::FreeFunction free) : s_(s, Free{free}) {}
    const char *get() const { return s_.get(); }
    explicit operator bool() const { return bool(s_); }
    QString text() const { return QString::fromUtf8(s_.get()); }

  private:
    struct Free {
        TraceEngine::FreeFunction free;
        void operator()(char *s) const { free(s); }
    };
    std::unique_ptr<char, Free> s_;
};

std::int32_t int32Of(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The engine takes 32 bits; a larger precision saturates, and the engine reports it as out of
// range instead of the value wrapping round to a small one.
std::uint32_t pathPrecisionOf(std::int64_t value)
{
    return std::uint32_t(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

TraceEngine TraceEngine::real()
{
    return TraceEngine{&nookly_trace, &nookly_free_string};
}

namespace traceBridge {

std::int64_t canvasSide(const Image &image, std::int64_t resolution)
{
    const std::int64_t target = std::max<std::int64_t>(resolution, 32);
    const std::optional<QSize> pixels = image.naturalPixelSize();
    if (!pixels)
        return target;
    const std::int64_t px = std::max(pixels->width(), pixels->height());
    if (px < 128)
        return 128;
    return std::min(px, target);
}

QImage drawnOnWhite(const Image &image, std::int64_t side)
{
    if (side < 1 || side > largestCanvasSide)
        return {};
    return squareCanvas(image, static_cast<int>(side), Qt::white);
}

std::uint8_t componentByte(double component)
{
    const double scaled = component * 255.0;
    if (!(scaled > 0)) // below 0, 0 and not-a-number
        return 0;
    return std::uint8_t(std::min(std::round(scaled), 255.0));
}

std::vector<std::uint8_t> straightRGBA(const QImage &canvas, bool invert)
{
    const QImage premultiplied = canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = premultiplied.width();
    const int h = premultiplied.height();
    std::vector<std::uint8_t> bytes(std::size_t(w) * std::size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        std::uint8_t *out = bytes.data() + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            const double alpha = qAlpha(p) / 255.0;
            const auto straight = [&](int premultipliedByte) {
                const double c = alpha > 0 ? (premultipliedByte / 255.0) / alpha : 0.0;
                return invert ? 1.0 - c : c;
            };
            out[4 * x + 0] = componentByte(straight(qRed(p)));
            out[4 * x + 1] = componentByte(straight(qGreen(p)));
            out[4 * x + 2] = componentByte(straight(qBlue(p)));
            out[4 * x + 3] = componentByte(alpha);
        }
    }
    return bytes;
}

} // namespace traceBridge

TraceResult trace(const Image &image, const VectorizerParams &params)
{
    return trace(image, params, TraceEngine::real());
}

TraceResult trace(const Image &image, const VectorizerParams &params, const TraceEngine &engine)
{
    using namespace traceBridge;
    const VectorizerParams p = params.clamped();

    // Views make do with the bitmap as decoded for them; a larger canvas reads the file again.
    const std::int64_t side = canvasSide(image, p.resolution);
    QImage canvas = drawnOnWhite(image.withDetailFor(int(std::min(side, largestCanvasSide))), side);
    if (p.feather > 0)
        canvas = imageFilters::gaussianBlur(canvas, p.feather);
    if (p.thickness > 0)
        canvas = imageFilters::morphologyMinimum(canvas, int(p.thickness));
    else if (p.thickness < 0)
        canvas = imageFilters::morphologyMaximum(canvas, int(-p.thickness));
    const std::vector<std::uint8_t> pixels = straightRGBA(canvas, p.invert);

    char *error = nullptr;
    char *svgText =
        engine.trace(pixels.empty() ? nullptr : pixels.data(), std::size_t(canvas.width()),
                     std::size_t(canvas.height()), std::size_t(p.filterSpeckle), int32Of(p.colorPrecision),
                     int32Of(p.cornerThreshold), int32Of(p.spliceThreshold), pathPrecisionOf(p.pathPrecision),
                     p.segmentLength, engineByte(p.mode), p.binaryMode, &error);
    // Declared error first, so the result is released first; both on every path out of here.
    const EngineString errorText(error, engine.freeString);
    const EngineString result(svgText, engine.freeString);

    if (!result)
        throw VectorizerError::ffiFailed(errorText ? errorText.text() : QStringLiteral("unknown FFI error"));
    const QString svg = result.text();
    if (svg.isEmpty())
        throw VectorizerError::ffiFailed(QStringLiteral("empty SVG output"));
    TraceResult traced;
    traced.svg = svg.toUtf8();
    std::optional<QByteArray> pdf = pdfDataFromSVG(traced.svg);
    if (!pdf)
        throw VectorizerError::svgToPDFFailed();
    traced.pdf = std::move(*pdf);
    return traced;
}

} // namespace nookly
