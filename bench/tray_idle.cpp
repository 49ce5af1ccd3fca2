// What the status item costs while nothing happens: four checked icons shown on whatever tray
// the session offers (run it through bench/tray_idle.sh, which starts trayer or xfce4-panel),
// the main window closed. After the row has settled it counts, over NOOKLY_IDLE_SECONDS
// (default 60): the process's context switches (every thread's voluntary and involuntary
// ones, each a wakeup), its CPU time, and the X requests its display connection sent (from the
// connection's request sequence numbers, so nothing outside the process is needed).

#include "library/NooklyModel.h"
#include "platform/ui/SystemTrayHost.h"
#include "shell/StatusBarController.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Every thread's context switches, by thread id: a thread that ends in between takes its count
// with it, so only threads seen at both ends (and those new at the end) are compared.
QMap<QString, long long> contextSwitches()
{
    QMap<QString, long long> counts;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                counts[task] += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return counts;
}

long long switchesBetween(const QMap<QString, long long> &before, const QMap<QString, long long> &after)
{
    long long total = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        total += it.value() - before.value(it.key(), 0);
    return total;
}

double cpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The sequence number the next request gets, costing one request (a reply is awaited so
// that the number is the server's, not a wrapped guess).
unsigned long long nextRequest(xcb_connection_t *connection)
{
    if (!connection)
        return 0;
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
    std::free(xcb_get_input_focus_reply(connection, cookie, nullptr));
    return cookie.sequence;
}

void run(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int seconds = qEnvironmentVariableIntValue("NOOKLY_IDLE_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("NOOKLY_IDLE_SECONDS")
                            : 60;

    QTemporaryDir folder;
    QList<QUrl> urls;
    const QSize sizes[] = {{64, 16}, {16, 64}, {16, 16}, {40, 40}};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::black};
    for (int i = 0; i < 4; ++i) {
        QImage image(sizes[i], QImage::Format_ARGB32);
        image.fill(colours[i]);
        const QString path = folder.filePath(QStringLiteral("icon%1.png").arg(i));
        image.save(path);
        urls.append(QUrl::fromLocalFile(path));
    }

    nookly::NooklyModel model;
    nookly::SystemTrayHost host;
    nookly::StatusBarController controller(
        model, host, [] {}, [] {});
    controller.startObserving();
    model.add(urls);
    // Loading, placing, reading the panel's colour: all done well within this.
    run(8000);
    std::printf("items shown: %lld\n", static_cast<long long>(host.items().size()));

    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    const QMap<QString, long long> switchesBefore = contextSwitches();
    const double cpuBefore = cpuMilliseconds();
    const unsigned long long requestBefore = nextRequest(connection);
    run(seconds * 1000);
    const unsigned long long requestAfter = nextRequest(connection);
    const double cpu = cpuMilliseconds() - cpuBefore;
    const long long switches = switchesBetween(switchesBefore, contextSwitches());
    // The two counting requests themselves are not the application's.
    const long long requests = connection ? static_cast<long long>(requestAfter - requestBefore) - 1 : -1;
    std::printf("idle %d s: %.1f ms CPU, %lld wakeups (%.2f a second), %lld X requests (%.2f a second)\n",
                seconds, cpu, switches, static_cast<double>(switches) / seconds, requests,
                static_cast<double>(requests) / seconds);
    return 0;
}
