// Speed of the library column and the inspector with 1,000 PNG icons, offscreen:
//  - FirstPaint: the library changes from empty to 1,000 icons (one change of the model's list,
//    as a folder load ends) until the list has painted its first screen, thumbnails included;
//  - LoadAndFirstPaint: the same with the 1,000 files read and decoded by the model first;
//  - ScrollStep: one wheel step (three rows) down the list and its repaint, from top to bottom,
//    first with thumbnails still to render and then with every thumbnail kept;
//  - InspectorSliderStep: one step of the height slider (the model's change, the saved
//    preference) and the inspector's repaint; InspectorRepaintAfterSizeChange: the repaint alone.
// Targets: first paint under 100 ms, every scroll step under 8 ms, one thumbnail render per icon.

#include "folder_load.h"
#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "views/CandidateRowDelegate.h"
#include "views/IconLibrarySidebar.h"
#include "views/LibraryListView.h"
#include "views/PreviewInspector.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace nookly;

constexpr int iconCount = 1000;

QTemporaryDir &iconFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// 1,000 PNG icons of 16 to 64 pixels, loaded once through the model as a folder would be.
const QList<IconCandidate> &icons()
{
    static QList<IconCandidate> loaded = [] {
        QTemporaryDir &folder = iconFolder();
        QRandomGenerator random(7);
        QList<QUrl> urls;
        for (int i = 0; i < iconCount; ++i) {
            const int w = 16 + int(random.bounded(49));
            const int h = 16 + int(random.bounded(49));
            QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::black);
            painter.drawEllipse(QRectF(w * 0.1, h * 0.1, w * 0.8, h * 0.8));
            painter.end();
            const QString path =
                folder.filePath(QStringLiteral("icon%1.png").arg(i, 4, 10, QLatin1Char('0')));
            image.save(path, "PNG");
            urls.append(QUrl::fromLocalFile(path));
        }
        NooklyModel model;
        model.add(urls);
        bench::waitForLoading(model);
        return model.candidates();
    }();
    return loaded;
}

struct Library {
    NooklyModel model;
    ControlPanelState panelState;
    IconLibrarySidebar sidebar{model, panelState};
    LibraryListView &list = *sidebar.list();

    Library()
    {
        sidebar.resize(240, 900);
        sidebar.show();
        QCoreApplication::processEvents();
    }
    void fill()
    {
        model.setCandidates(icons());
        model.setSelectedIDs({icons().first().id});
        model.syncFocus();
        QCoreApplication::processEvents();
    }
};

void FirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<Library>();
        state.ResumeTiming();
        library->model.setCandidates(icons());
        QCoreApplication::processEvents();
        library->list.viewport()->repaint();
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstPaint)->Unit(benchmark::kMillisecond);

// The whole road of a folder drop: 1,000 files read and decoded, then the list's first paint.
void LoadAndFirstPaint(benchmark::State &state)
{
    const QList<QUrl> folder{QUrl::fromLocalFile(iconFolder().path())};
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<Library>();
        state.ResumeTiming();
        library->model.add(folder);
        bench::waitForLoading(library->model);
        QCoreApplication::processEvents();
        library->list.viewport()->repaint();
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadAndFirstPaint)->Iterations(5)->Unit(benchmark::kMillisecond);

void ScrollStep(benchmark::State &state)
{
    const bool warm = state.range(0) != 0;
    Library library;
    library.fill();
    QScrollBar *bar = library.list.verticalScrollBar();
    const int step = 3 * library.list.sizeHintForRow(0);
    if (warm) {
        for (int v = 0; v <= bar->maximum(); v += step) {
            bar->setValue(v);
            library.list.viewport()->repaint();
        }
    }
    bar->setValue(0);
    const int rendersBefore = library.list.rowDelegate().thumbnailRenders();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) {
            state.PauseTiming();
            bar->setValue(0);
            library.list.viewport()->repaint();
            state.ResumeTiming();
        }
        bar->setValue(bar->value() + step);
        library.list.viewport()->repaint();
    }
    state.counters["thumbnail renders"] = library.list.rowDelegate().thumbnailRenders() - rendersBefore;
}
BENCHMARK(ScrollStep)->Arg(0)->Iterations(iconCount / 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStep)->Arg(1)->Unit(benchmark::kMillisecond);

// The inspector of the first of ten icons, shown.
struct Inspector {
    NooklyModel model;
    ControlPanelState panelState;
    PreviewInspector view{model, panelState};

    Inspector()
    {
        view.resize(300, 900);
        view.show();
        model.setCandidates(icons().mid(0, 10));
        model.focus(icons().first().id);
        QCoreApplication::processEvents();
    }
};

void InspectorSliderStep(benchmark::State &state)
{
    Inspector inspector;
    int value = 22;
    for (auto _ : state) {
        value = value == 22 ? 23 : 22;
        inspector.view.slider()->setValue(value);
        QCoreApplication::processEvents();
        inspector.view.repaint();
    }
}
BENCHMARK(InspectorSliderStep)->Unit(benchmark::kMillisecond);

// The inspector's share of a step: the new size shown and repainted, without the write of the
// preferences file that every step also makes.
void InspectorRepaintAfterSizeChange(benchmark::State &state)
{
    Inspector inspector;
    PreviewSettings settings = inspector.model.settings();
    for (auto _ : state) {
        settings.pointSize = settings.pointSize == 22 ? 23 : 22;
        inspector.model.setSettings(settings);
        QCoreApplication::processEvents();
        inspector.view.repaint();
    }
}
BENCHMARK(InspectorRepaintAfterSizeChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Settings written by the slider stay in a folder of their own.
    static QTemporaryDir home;
    ::setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly bench"));
    icons();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
