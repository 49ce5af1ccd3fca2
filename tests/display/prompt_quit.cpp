// The built application quitting in the middle of a load that keeps every loading thread and
// decoder busy: four progressive JPEGs of 30,000 scans each (a minute of decoding apiece for a
// reader that trusts them), twenty PDFs whose page tree loops and good icons. Ctrl+Q or SIGTERM
// four seconds into the load ends the process and its decoders within a second, and a launch
// right after starts an instance of its own.

#include "Driving.h"

#include "tests/library/HostileFiles.h"
#include "tests/library/IconFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

using namespace nookly::test;
using namespace nookly::test::model;
using namespace nookly::test::hostile;

// The process ids of a process's children (its decoders).
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &id : file.readAll().simplified().split(' ')) {
            if (!id.isEmpty())
                children.append(id.toLongLong());
        }
    }
    return children;
}

bool alive(qint64 pid)
{
    // A zombie has ended; only its parent's wait is missing.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = status.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) != "Z";
}

enum class Quit { ctrlQ, sigterm };

class PromptQuitTest : public ::testing::TestWithParam<Quit> {};

TEST_P(PromptQuitTest, QuittingFourSecondsIntoAHostileLoadEndsTheProcessWithinASecond)
{
    QTemporaryDir home;
    QTemporaryDir icons;
    ASSERT_TRUE(home.isValid() && icons.isValid());
    const QString folder = icons.path() + QStringLiteral("/hostile");
    const QByteArray bomb = progressiveScanBomb(30000);
    for (int i = 0; i < 4; ++i)
        writeFile(folder + QStringLiteral("/scans%1.jpg").arg(i), bomb);
    for (int i = 0; i < 20; ++i)
        writeFile(folder + QStringLiteral("/loop%1.pdf").arg(i, 2, 10, QLatin1Char('0')), loopingPdf());
    for (int i = 0; i < 6; ++i)
        writePng(folder + QStringLiteral("/good%1.png").arg(i), QSize(22, 22));

    const QProcessEnvironment environment = isolatedEnvironment(home.path());
    QProcess app;
    launchApp(app, environment);
    ASSERT_TRUE(waitFor([] { return visibleWindowsTitled(QStringLiteral("Nookly")).size() == 1; }))
        << "no main window appeared";
    const QString window = visibleWindowsTitled(QStringLiteral("Nookly")).first();

    ASSERT_NO_FATAL_FAILURE(chooseFolder(window, folder));
    QElapsedTimer sinceLoad;
    sinceLoad.start();

    waitFor([&] { return sinceLoad.elapsed() >= 4000; }, 10000, 20);
    const QList<qint64> decoders = childrenOf(app.processId());
    EXPECT_FALSE(decoders.isEmpty()) << "the load was no longer vetting files";

    QElapsedTimer sinceQuit;
    if (GetParam() == Quit::ctrlQ) {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        sinceQuit.start();
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
    } else {
        sinceQuit.start();
        ASSERT_EQ(::kill(pid_t(app.processId()), SIGTERM), 0);
    }
    ASSERT_TRUE(app.waitForFinished(10000)) << "the application did not quit";
    const qint64 quitting = sinceQuit.elapsed();
    std::printf("ended %lld ms after the quit, exit status %d\n", quitting, app.exitCode());
    EXPECT_LT(quitting, 1000);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    // The decoders went with it.
    EXPECT_TRUE(waitFor(
        [&] { return std::none_of(decoders.begin(), decoders.end(), [](qint64 pid) { return alive(pid); }); },
        1000, 10));

    // The socket went with it too: the next launch is an instance of its own, with a window.
    QProcess next;
    launchApp(next, environment);
    EXPECT_TRUE(waitFor([] { return visibleWindowsTitled(QStringLiteral("Nookly")).size() == 1; }))
        << "the next launch showed no window";
    EXPECT_EQ(next.state(), QProcess::Running);
    next.terminate();
    EXPECT_TRUE(next.waitForFinished(10000));
    killIfRunning(next);
    killIfRunning(app);
}

INSTANTIATE_TEST_SUITE_P(Quits, PromptQuitTest, ::testing::Values(Quit::ctrlQ, Quit::sigterm),
                         [](const ::testing::TestParamInfo<Quit> &info) {
                             return info.param == Quit::ctrlQ ? std::string("CtrlQ") : std::string("Sigterm");
                         });

} // namespace
