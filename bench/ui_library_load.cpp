// Loading a folder into the library as the window sees it: 1,000 PNG icons, 200 SVG icons, and
// both folders in one add, each into a fresh library column shown offscreen. Prints for each:
//  - first paint: from the add to the list's first paint that shows an icon;
//  - total: from the add until the load has ended (the candidates checked and focused);
//  - longest stall: the longest the event loop went without running a 10 ms timer, that is how
//    long the window would not have answered input.
// The files are written below the working folder (give another as the first argument); put it
// on the disk the application reads from (`df -T`), not on tmpfs. The page cache is warm: the
// files have just been written.

#include "folder_load.h"
#include "icon_files.h"
#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "views/IconLibrarySidebar.h"
#include "views/LibraryListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace nookly;

constexpr int pngCount = 1000;
constexpr int svgCount = 200;
constexpr int runs = 3;

struct Timing {
    double firstPaint = 0;
    double total = 0;
    double stall = 0;
};

// Notes the first paint of the list that shows a row.
class PaintWatch : public QObject {
  public:
    PaintWatch(const NooklyModel &model, const QElapsedTimer &clock) : model_(model), clock_(clock) {}
    double firstPaint = -1;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && firstPaint < 0 && !model_.candidates().isEmpty())
            firstPaint = double(clock_.nsecsElapsed()) / 1e6;
        return QObject::eventFilter(watched, event);
    }

  private:
    const NooklyModel &model_;
    const QElapsedTimer &clock_;
};

Timing load(const QList<QUrl> &folders, int expected)
{
    NooklyModel model;
    ControlPanelState panelState;
    IconLibrarySidebar sidebar(model, panelState);
    sidebar.resize(240, 900);
    sidebar.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    PaintWatch watch(model, clock);
    sidebar.list()->viewport()->installEventFilter(&watch);
    QElapsedTimer sinceTick;
    double stall = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });

    clock.start();
    sinceTick.start();
    ticker.start();
    model.add(folders);
    bench::waitForLoading(model);
    Timing timing;
    timing.total = double(clock.nsecsElapsed()) / 1e6;
    // A load that ends before anything was painted is painted on the turns that follow.
    while (watch.firstPaint < 0 && clock.elapsed() < timing.total + 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ticker.stop();
    timing.firstPaint = watch.firstPaint;
    timing.stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
    if (model.candidates().size() != expected) {
        std::fprintf(stderr, "loaded %lld of %d icons\n", qint64(model.candidates().size()), expected);
        std::exit(1);
    }
    return timing;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, const QList<QUrl> &folders, int expected, int times = runs)
{
    std::vector<double> firstPaints, totals, stalls;
    for (int i = 0; i < times; ++i) {
        const Timing timing = load(folders, expected);
        firstPaints.push_back(timing.firstPaint);
        totals.push_back(timing.total);
        stalls.push_back(timing.stall);
    }
    std::printf("%-22s first paint %8.1f ms   total %8.1f ms   longest stall %7.1f ms   (median of %d)\n",
                what, median(firstPaints), median(totals), median(stalls), times);
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir root(base + QStringLiteral("/nookly-load-bench-XXXXXX"));
    if (!root.isValid())
        return 1;
    // Keep the run away from the user's own preferences and history.
    ::setenv("XDG_CONFIG_HOME", qPrintable(root.path() + QStringLiteral("/config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(root.path() + QStringLiteral("/data")), 1);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));

    const QString pngs = root.path() + QStringLiteral("/png");
    const QString svgs = root.path() + QStringLiteral("/svg");
    bench::writePngIcons(pngs, pngCount);
    bench::writeIconFiles(svgs, svgCount, "svg", [](int i) { return bench::svgIcon(1 + i % 4); });
    const QUrl pngFolder = QUrl::fromLocalFile(pngs);
    const QUrl svgFolder = QUrl::fromLocalFile(svgs);

    std::printf("files in %s\n", qPrintable(root.path()));
    // Once with the decoder processes still to start, as the first vector files of a run.
    report("200 SVG, first", {svgFolder}, svgCount, 1);
    report("1,000 PNG", {pngFolder}, pngCount);
    report("200 SVG", {svgFolder}, svgCount);
    report("1,000 PNG + 200 SVG", {pngFolder, svgFolder}, pngCount + svgCount);
    return 0;
}
