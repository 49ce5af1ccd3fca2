// Drawing cost of the preview workspace: the centre column painted whole, offscreen, with eight
// checked icons of mixed kinds (PNG, SVG, PDF) at zoom 16 and device pixel ratio 2; and the
// pixel inspection's bitmap alone for a 22-point icon.
//
// Targets: a full repaint of the column under 8 ms; pixelInspectionImage under 1 ms.

#include "folder_load.h"
#include "icon_files.h"
#include "library/ControlPanelState.h"
#include "library/IconCandidate.h"
#include "library/NooklyModel.h"
#include "platform/Image.h"
#include "platform/Preferences.h"
#include "views/PreviewWorkspace.h"
#include "widgets/PixelInspection.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace nookly;

QByteArray svgIcon(int variant)
{
    return bench::svgIcon(2 + variant);
}

QByteArray pdfIcon(int variant)
{
    return bench::pdfIcon(QRectF(2 + variant, 2, 18 - variant, 18));
}

QByteArray pngIcon(int variant)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(200, 40 * variant % 255, 60));
        painter.drawRoundedRect(QRectF(6, 6, 52, 52), 10 + variant, 10);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Eight icon files, PNG, SVG and PDF in turn.
QList<QUrl> writeIcons(const QTemporaryDir &dir)
{
    QList<QUrl> urls;
    for (int i = 0; i < 8; ++i) {
        const char *kind = i % 3 == 0 ? "png" : i % 3 == 1 ? "svg" : "pdf";
        const QByteArray bytes = i % 3 == 0 ? pngIcon(i) : i % 3 == 1 ? svgIcon(i) : pdfIcon(i);
        const QString path = dir.filePath(QStringLiteral("icon%1.%2").arg(i).arg(QLatin1String(kind)));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

struct Workspace {
    QTemporaryDir dir;
    NooklyModel model;
    ControlPanelState panelState;
    std::unique_ptr<PreviewWorkspace> view;
    QImage device{QSize(760 * 2, 760 * 2), QImage::Format_ARGB32_Premultiplied};

    Workspace()
    {
        prefs::setNumber(prefs::pixelInspectionZoom, 16);
        model.add(writeIcons(dir));
        bench::waitForLoading(model);
        view = std::make_unique<PreviewWorkspace>(model, panelState);
        view->resize(760, 760);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        device.setDevicePixelRatio(2);
        QCoreApplication::processEvents();
    }

    void paint()
    {
        QPainter painter(&device);
        view->render(&painter);
    }
};

// A repaint with nothing changed: what scrolling, hovering and resizing cost.
void BM_WorkspaceRepaint(benchmark::State &state)
{
    Workspace workspace;
    workspace.paint();
    for (auto _ : state) {
        workspace.paint();
        benchmark::DoNotOptimize(workspace.device.bits());
    }
}
BENCHMARK(BM_WorkspaceRepaint)->Unit(benchmark::kMillisecond);

// A repaint after the focus moved to another checked icon: the inspection is drawn anew, the
// bars' icons come from the cache.
void BM_WorkspaceRepaintAfterFocusChange(benchmark::State &state)
{
    Workspace workspace;
    const QList<IconCandidate> candidates = workspace.model.candidates();
    qsizetype next = 0;
    for (auto _ : state) {
        workspace.model.focus(candidates[next++ % candidates.size()].id);
        QCoreApplication::processEvents();
        workspace.paint();
        benchmark::DoNotOptimize(workspace.device.bits());
    }
}
BENCHMARK(BM_WorkspaceRepaintAfterFocusChange)->Unit(benchmark::kMillisecond);

// A repaint with every cache emptied first: the worst case, every vector drawn again.
void BM_WorkspaceRepaintCold(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state) {
        QPixmapCache::clear();
        workspace.view->update();
        workspace.model.setSettings(workspace.model.settings()); // the inspection's cache is dropped too
        QCoreApplication::processEvents();
        workspace.paint();
        benchmark::DoNotOptimize(workspace.device.bits());
    }
}
BENCHMARK(BM_WorkspaceRepaintCold)->Unit(benchmark::kMillisecond);

IconCandidate candidateOf(const Image &image, Derivation derivation)
{
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = candidate.id;
    candidate.derivation = derivation;
    candidate.image = image;
    if (const auto pixels = image.naturalPixelSize())
        candidate.naturalPixelSize = QSizeF(*pixels);
    return candidate;
}

void BM_PixelInspectionImage(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const double zoom = static_cast<double>(state.range(1));
    const IconCandidate candidate =
        kind == 0   ? candidateOf(Image::fromData(pngIcon(1), "png"), Derivation::sourceRaster)
        : kind == 1 ? candidateOf(Image::fromData(svgIcon(1), "svg"), Derivation::sourceVectorSVG)
                    : candidateOf(Image::fromData(pdfIcon(1), "pdf"), Derivation::sourceVectorPDF);
    for (auto _ : state) {
        QImage image = pixelInspectionImage(candidate, 22, zoom, true, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(kind == 0 ? "png" : kind == 1 ? "svg" : "pdf");
}
BENCHMARK(BM_PixelInspectionImage)->ArgsProduct({{0, 1, 2}, {8, 16}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Preferences and the session history of a throwaway home, never the user's.
    QTemporaryDir home;
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
