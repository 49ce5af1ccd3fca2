// The whole application loading folders, as a user meets it: its main window, status item and
// decoder processes, launched as `main` launches them, the folder added to its library.
//
//   build/bin/ui_app_loading stall  [folder]   1,000 PNG + 200 SVG icons, three runs
//   build/bin/ui_app_loading memory [folder]   3,000 files: 2,950 icons of every format, 50 hostile
//
// stall: while the icons load (and one second after), a thread asks the application's instance
// socket every 5 ms, as a second launch would, and times the answer, which the window's thread
// gives; the longest answer is how long the window would not have answered input. A 5 ms timer
// on the window's thread measures the same from inside.
// memory: the resident memory of the application and of its decoder processes, sampled every
// 20 ms while the folder loads and shown; the peak of their sum, and each one's own peak.
//
// Runs offscreen unless DISPLAY is set (under tests/display/with-display.sh, a real X server).
// The files are written below the given folder (the working folder by default): put it on the
// disk the application reads from, not on tmpfs.

#include "library/NooklyModel.h"
#include "platform/DesktopLinkOpener.h"
#include "platform/DrawingCache.h"
#include "platform/ui/DesktopFileReveal.h"
#include "platform/ui/FileDialogOpenPanel.h"
#include "platform/ui/FileDialogSavePanel.h"
#include "platform/ui/MessageBoxAlerts.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/SystemTrayHost.h"
#include "shell/AppDelegate.h"
#include "shell/DeferredTrayHost.h"
#include "widgets/KitStyle.h"

#include "icon_files.h"
#include "tests/library/HostileFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace nookly;

// A line of /proc/<pid>/status in kilobytes ("VmHWM", "VmRSS"); 0 when it cannot be read.
long statusKilobytes(long pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Whether `pid` still runs this program: a child between its fork and its exec shares the
// application's memory, and its figures are the application's own.
bool runsThisProgram(long pid)
{
    static const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == self;
}

// The processes this one started (the decoders), by their ids, once they run their own program.
std::vector<long> children()
{
    std::vector<long> pids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/children"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : file.readAll().simplified().split(' ')) {
            if (!pid.isEmpty() && !runsThisProgram(pid.toLong()))
                pids.push_back(pid.toLong());
        }
    }
    return pids;
}

// Asks the instance socket every 5 ms and samples memory every 20 ms, on a thread of its own.
class Probe {
  public:
    explicit Probe(QString socket) : socket_(std::move(socket)) {}
    ~Probe() { stop(); }

    void start()
    {
        running_ = true;
        finished_ = false;
        thread_ = std::thread([this] { loop(); });
    }
    // Called on the window's thread, which answers the probe: it goes on answering until the
    // last question is through, or that question would wait out its time-out.
    void stop()
    {
        running_ = false;
        while (thread_.joinable() && !finished_) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (thread_.joinable())
            thread_.join();
    }

    std::vector<qint64> answers;                         // milliseconds
    long peakApp = 0, peakHelpers = 0, peakTogether = 0; // kilobytes
    std::vector<long> helpersSeen;

  private:
    void loop()
    {
        QElapsedTimer sinceSample;
        sinceSample.start();
        sample();
        while (running_) {
            QLocalSocket socket;
            QElapsedTimer clock;
            clock.start();
            socket.connectToServer(socket_);
            if (socket.waitForConnected(10000)) {
                socket.write("reopen\n");
                socket.flush();
                if (socket.state() != QLocalSocket::UnconnectedState)
                    socket.waitForDisconnected(10000);
                answers.push_back(clock.elapsed());
            }
            if (sinceSample.elapsed() >= 20) {
                sample();
                sinceSample.restart();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sample();
        finished_ = true;
    }

    void sample()
    {
        const long app = statusKilobytes(::getpid(), "VmRSS");
        long helpers = 0;
        for (const long pid : children()) {
            helpers += statusKilobytes(pid, "VmRSS");
            if (std::find(helpersSeen.begin(), helpersSeen.end(), pid) == helpersSeen.end())
                helpersSeen.push_back(pid);
        }
        peakApp = std::max(peakApp, std::max(app, statusKilobytes(::getpid(), "VmHWM")));
        peakHelpers = std::max(peakHelpers, helpers);
        peakTogether = std::max(peakTogether, app + helpers);
    }

    QString socket_;
    std::atomic<bool> running_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

struct Result {
    qint64 loadMs = 0;
    qint64 worstAnswer = 0;
    qint64 medianAnswer = 0;
    double worstTick = 0;
    qsizetype loaded = 0;
};

// Adds `folders` to the library (emptied first) and waits for the load, then one more second.
Result load(AppDelegate &delegate, const QList<QUrl> &folders, Probe &probe)
{
    NooklyModel &model = delegate.model();
    model.removeAll();
    QCoreApplication::processEvents();

    QElapsedTimer sinceTick;
    double worstTick = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        worstTick = std::max(worstTick, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    probe.start();
    model.add(folders);
    while (model.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Result result;
    result.loadMs = clock.elapsed();
    const qint64 settleUntil = clock.elapsed() + 1000;
    while (clock.elapsed() < settleUntil)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    probe.stop();
    ticker.stop();
    std::vector<qint64> answers = probe.answers;
    std::sort(answers.begin(), answers.end());
    result.worstAnswer = answers.empty() ? -1 : answers.back();
    result.medianAnswer = answers.empty() ? -1 : answers[answers.size() / 2];
    result.worstTick = worstTick;
    result.loaded = model.candidates().size();
    return result;
}

void writeStallFolders(const QString &root)
{
    bench::writePngIcons(root + QStringLiteral("/png"), 1000);
    bench::writeIconFiles(root + QStringLiteral("/svg"), 200, "svg",
                          [](int i) { return bench::svgIcon(1 + i % 4); });
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
}

// A GIF of `side` pixels a side in two colours (Qt writes no GIF): its code stream sets the first
// pixel and ends, and the reader fills the rest with the background.
QByteArray gifIcon(int side)
{
    using namespace nookly::test::hostile;
    QByteArray gif("GIF89a");
    gif += littleEndian16(side) + littleEndian16(side) + QByteArray("\x80\x00\x00", 3);
    gif += QByteArray("\x20\x40\x80\xFF\xFF\xFF", 6);
    gif += QByteArray("\x2C", 1) + littleEndian16(0) + littleEndian16(0) + littleEndian16(side) +
           littleEndian16(side) + QByteArray(1, '\0');
    gif += QByteArray("\x02\x02\x4C\x01\x00\x3B", 6);
    return gif;
}

// 2,950 icons of every format (295 of each; HEIC has no writer here), and 50 hostile files.
void writeMemoryFolder(const QString &folder)
{
    QDir().mkpath(folder);
    const char *bitmapFormats[] = {"png", "jpg", "gif", "bmp", "ico", "webp", "tiff", "jpeg"};
    QRandomGenerator random(7);
    int n = 0;
    const auto name = [&](const char *extension) {
        return QStringLiteral("%1/icon%2.%3").arg(folder).arg(n++, 4, 10, QLatin1Char('0')).arg(extension);
    };
    for (int i = 0; i < 295; ++i) {
        for (const char *format : bitmapFormats) {
            // Mostly icon sizes; one in twenty a large picture.
            const int side = i % 20 == 0 ? 1024 : 16 + int(random.bounded(241));
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(QColor::fromRgb(random.generate() | 0xff000000u));
            QPainter painter(&image);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(side * 0.2, side * 0.2, side * 0.6, side * 0.6));
            painter.end();
            if (qstrcmp(format, "gif") == 0) {
                writeFile(name(format), gifIcon(side));
                continue;
            }
            const bool ico = qstrcmp(format, "ico") == 0;
            if (!(ico ? image.scaled(std::min(side, 256), std::min(side, 256)) : image).save(name(format)))
                std::exit(1);
        }
        writeFile(name("svg"), bench::svgIcon(1 + i % 6));
        writeFile(name("pdf"), bench::pdfIcon(QRectF(2, 2, 6 + i % 12, 18)));
    }
    using namespace nookly::test::hostile;
    const qint64 sparse = qint64(127) << 20;
    for (int i = 0; i < 12; ++i) {
        const QString path = name(i < 8 ? "png" : "svg");
        writeFile(path, QByteArray(16, 'x'));
        if (::truncate(QFile::encodeName(path).constData(), sparse) != 0)
            std::exit(1);
    }
    for (int i = 0; i < 10; ++i)
        writeFile(name("svg"), embeddedPngSvg(i % 2 ? "href" : "xlink:href"));
    for (int i = 0; i < 8; ++i)
        writeFile(name("gif"), gifScreenBomb());
    for (int i = 0; i < 8; ++i)
        writeFile(name("pdf"), loopingPdf());
    for (int i = 0; i < 6; ++i)
        writeFile(name("bmp"), rleBmpBomb());
    for (int i = 0; i < 3; ++i)
        writeFile(name("svg"), gzipBombSvg(48));
    for (int i = 0; i < 3; ++i)
        writeFile(name("pdf"), fanOutPdf());
}

} // namespace

int main(int argc, char **argv)
{
    const bool memory = argc > 1 && qstrcmp(argv[1], "memory") == 0;
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    QTemporaryDir root(base + QStringLiteral("/nookly-app-load-XXXXXX"));
    if (!root.isValid())
        return 1;
    // Away from the user's preferences, history and running instance.
    const QString runtime = root.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ::setenv("XDG_RUNTIME_DIR", qPrintable(runtime), 1);
    ::setenv("XDG_CONFIG_HOME", qPrintable(root.path() + QStringLiteral("/config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(root.path() + QStringLiteral("/data")), 1);

    QApplication app(argc, argv);
    QApplication::setStyle(new KitStyle(QApplication::style()));
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString socket = SingleInstance::defaultServerName();
    SingleInstance instance(socket);
    if (instance.claim() != SingleInstance::Role::primary)
        return 1;
    FileDialogOpenPanel openPanel;
    FileDialogSavePanel savePanel;
    DesktopFileReveal reveal;
    MessageBoxAlerts alerts;
    DesktopLinkOpener links;
    DeferredTrayHost trayHost([] { return std::make_unique<SystemTrayHost>(); });
    AppDelegate delegate({&openPanel, &alerts, &links, &trayHost, {}, &savePanel, &reveal});
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    delegate.applicationDidFinishLaunching();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    std::printf("files in %s (%s)\n", qPrintable(root.path()), qPrintable(QGuiApplication::platformName()));
    if (memory) {
        const QString folder = root.path() + QStringLiteral("/mixed");
        writeMemoryFolder(folder);
        const long before = statusKilobytes(::getpid(), "VmRSS");
        Probe probe(socket);
        const Result r = load(delegate, {QUrl::fromLocalFile(folder)}, probe);
        std::printf(
            "application before the load %ld MB, after it %ld MB; pictures %lld MB, drawings %lld MB\n",
            before / 1024, statusKilobytes(::getpid(), "VmRSS") / 1024,
            DrawingCache::decodedPictures().bytes() >> 20, DrawingCache::shared().bytes() >> 20);
        std::printf("3,000 files: %lld loaded in %lld ms; peak MB: application %ld, decoders %ld (%zu "
                    "processes), together %ld; worst answer %lld ms\n",
                    qint64(r.loaded), r.loadMs, probe.peakApp / 1024, probe.peakHelpers / 1024,
                    probe.helpersSeen.size(), probe.peakTogether / 1024, r.worstAnswer);
        return 0;
    }
    writeStallFolders(root.path());
    const QList<QUrl> folders{QUrl::fromLocalFile(root.path() + QStringLiteral("/png")),
                              QUrl::fromLocalFile(root.path() + QStringLiteral("/svg"))};
    std::vector<qint64> worst;
    for (int run = 0; run < 3; ++run) {
        Probe probe(socket);
        const Result r = load(delegate, folders, probe);
        worst.push_back(r.worstAnswer);
        std::printf("1,000 PNG + 200 SVG, run %d: %lld loaded in %lld ms; %zu answers, median %lld ms, "
                    "longest %lld ms; longest 5 ms tick %.1f ms\n",
                    run + 1, qint64(r.loaded), r.loadMs, probe.answers.size(), r.medianAnswer, r.worstAnswer,
                    r.worstTick);
    }
    std::sort(worst.begin(), worst.end());
    std::printf("longest stall, median of 3 runs: %lld ms\n", worst[1]);
    return 0;
}
