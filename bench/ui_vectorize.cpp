// The vectorise sheet's live preview: the trace bridge alone on its canvas (a glyph, a
// photo-like colour icon, the blur and the disc filters at their largest), and the time from
// the end of a slider drag to the new vector picture painted, without the 100 ms the sheet
// waits for further changes.

#include "library/IconCandidate.h"
#include "platform/Image.h"
#include "platform/ImageFilters.h"
#include "platform/SvgPdf.h"
#include "tracer/nookly_trace.h"
#include "vectorize/TraceBridge.h"
#include "vectorize/TraceRuns.h"
#include "vectorize/ui/VectorizePreviewBox.h"
#include "vectorize/ui/VectorizePreviewSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QSlider>
#include <QThreadPool>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>

namespace {

using namespace nookly;

// A black glyph on transparency: a ring, a bar through it and a dot, anti-aliased.
Image glyph()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 22));
    painter.drawEllipse(QRectF(40, 40, 150, 150));
    painter.drawLine(QPointF(165, 165), QPointF(230, 230));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(100, 100, 30, 30));
    return Image::fromBitmap(image);
}

// A colour icon like a photograph: gradients, overlapping shapes and fine noise on every pixel.
Image photoLikeIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient sky(QPointF(90, 80), 220);
        sky.setColorAt(0, QColor(250, 220, 120));
        sky.setColorAt(1, QColor(40, 90, 170));
        painter.setBrush(sky);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
        painter.setBrush(QColor(30, 120, 60));
        painter.drawEllipse(QRectF(-40, 150, 220, 160));
        painter.setBrush(QColor(200, 60, 50, 200));
        painter.drawEllipse(QRectF(120, 120, 100, 100));
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-10, 10);
    for (int y = 0; y < 256; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < 256; ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) < 255)
                continue;
            const auto c = [&](int v) { return std::clamp(v + noise(random), 0, 255); };
            line[x] = qRgba(c(qRed(p)), c(qGreen(p)), c(qBlue(p)), 255);
        }
    }
    return Image::fromBitmap(image);
}

void traceWith(benchmark::State &state, const Image &image, const VectorizerParams &params)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(trace(image, params));
}

void BM_BridgeGlyph(benchmark::State &state)
{
    traceWith(state, glyph(), VectorizerParams());
}
BENCHMARK(BM_BridgeGlyph)->Unit(benchmark::kMillisecond);

void BM_BridgePhotoLikeColorIcon(benchmark::State &state)
{
    VectorizerParams p;
    p.binaryMode = false;
    traceWith(state, photoLikeIcon(), p);
}
BENCHMARK(BM_BridgePhotoLikeColorIcon)->Unit(benchmark::kMillisecond);

void BM_BridgeGlyphFeather3(benchmark::State &state)
{
    VectorizerParams p;
    p.feather = 3;
    traceWith(state, glyph(), p);
}
BENCHMARK(BM_BridgeGlyphFeather3)->Unit(benchmark::kMillisecond);

void BM_BridgeGlyphThickness(benchmark::State &state)
{
    VectorizerParams p;
    p.thickness = state.range(0);
    traceWith(state, glyph(), p);
}
BENCHMARK(BM_BridgeGlyphThickness)->Arg(8)->Arg(-8)->Unit(benchmark::kMillisecond);

// The pieces of the bridge on the 256-pixel canvas, for the share of it each takes.
void BM_CanvasBlur3(benchmark::State &state)
{
    const QImage canvas = traceBridge::drawnOnWhite(glyph(), 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(imageFilters::gaussianBlur(canvas, 3.0));
}
BENCHMARK(BM_CanvasBlur3)->Unit(benchmark::kMicrosecond);

void BM_CanvasDisc8(benchmark::State &state)
{
    const QImage canvas = traceBridge::drawnOnWhite(glyph(), 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(imageFilters::morphologyMinimum(canvas, 8));
}
BENCHMARK(BM_CanvasDisc8)->Unit(benchmark::kMicrosecond);

void BM_CanvasDrawAndBytes(benchmark::State &state)
{
    const Image image = glyph();
    for (auto _ : state)
        benchmark::DoNotOptimize(traceBridge::straightRGBA(traceBridge::drawnOnWhite(image, 256), false));
}
BENCHMARK(BM_CanvasDrawAndBytes)->Unit(benchmark::kMicrosecond);

// The colour icon's two halves: the engine on the canvas bytes, and the PDF drawn from its SVG.
void BM_ColorIconEngineAlone(benchmark::State &state)
{
    const std::vector<std::uint8_t> bytes =
        traceBridge::straightRGBA(traceBridge::drawnOnWhite(photoLikeIcon(), 256), false);
    const VectorizerParams p;
    for (auto _ : state) {
        char *error = nullptr;
        char *svg =
            nookly_trace(bytes.data(), 256, 256, std::size_t(p.filterSpeckle), std::int32_t(p.colorPrecision),
                         std::int32_t(p.cornerThreshold), std::int32_t(p.spliceThreshold),
                         std::uint32_t(p.pathPrecision), p.segmentLength, 0, false, &error);
        nookly_free_string(svg);
        nookly_free_string(error);
    }
}
BENCHMARK(BM_ColorIconEngineAlone)->Unit(benchmark::kMillisecond);

void BM_ColorIconPdfFromSvg(benchmark::State &state)
{
    VectorizerParams p;
    p.binaryMode = false;
    const QByteArray svg = trace(photoLikeIcon(), p).svg;
    state.counters["svgKB"] = double(svg.size()) / 1024;
    for (auto _ : state)
        benchmark::DoNotOptimize(pdfDataFromSVG(svg));
}
BENCHMARK(BM_ColorIconPdfFromSvg)->Unit(benchmark::kMillisecond);

// Release of the "线条粗细" slider to the new vector picture painted, less the wait: the glyph
// in black and white (0), the photo-like icon in colour (1).
void BM_DragEndToPicture(benchmark::State &state)
{
    const bool colour = state.range(0) == 1;
    IconCandidate source;
    source.id = QUuid::createUuid();
    source.sourceID = source.id;
    source.displayName = QStringLiteral("icon");
    source.image = colour ? photoLikeIcon() : glyph();
    VectorizePreviewSheet sheet(source, [](const QByteArray &, const QByteArray &) {});
    sheet.show();
    if (colour)
        sheet.findChild<QCheckBox *>(QStringLiteral("toggle.binaryMode"))->click();
    const TraceRuns &runs = sheet.runs();
    const auto settle = [&] {
        while (runs.isComputing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    settle();
    auto *slider = sheet.findChild<QSlider *>(QStringLiteral("slider.thickness"));
    auto *box = sheet.findChild<VectorizePreviewBox *>();
    int position = 0;
    for (auto _ : state) {
        position = position == 0 ? 100 : 0;
        QElapsedTimer clock;
        clock.start();
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
        settle();
        box->repaint();
        const double seconds =
            double(clock.nsecsElapsed()) / 1e9 - std::chrono::duration<double>(TraceRuns::wait).count();
        state.SetIterationTime(seconds);
    }
    QThreadPool::globalInstance()->waitForDone();
}
BENCHMARK(BM_DragEndToPicture)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
