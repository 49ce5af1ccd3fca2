// The built application on a real X display: its main window, the single-instance reopen and
// quitting through the menu's shortcut. Driven from outside, like a user, with xdotool.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int milliseconds = 15000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(50);
    }
    return true;
}

// Runs a command and answers its standard output, trimmed; empty when it fails.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The ids of the mapped windows titled exactly "Nookly".
QStringList visibleMainWindows()
{
    const QString out =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Nookly$")});
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

class AppWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString root = home.path();
        // Preferences, session history and the instance socket all live below the fresh home, so
        // nothing is shared with the user's own application or with other tests.
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
        const QString runtime = root + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.remove(QStringLiteral("TESSELKO_SMOKE"));
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    void launch(QProcess &process)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(NOOKLY_APP_PATH), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess first;
};

TEST_F(AppWindowTest, OneInstanceItsWindowComesBackAndTheQuitShortcutEndsIt)
{
    ASSERT_TRUE(visibleMainWindows().isEmpty()) << "a main window before launch";
    launch(first);
    ASSERT_TRUE(waitFor([] { return visibleMainWindows().size() == 1; })) << "no main window appeared";
    const QString window = visibleMainWindows().first();

    const QString geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    // 1180 x 760 of content, with the menu bar above it inside the window.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    ASSERT_TRUE(size.hasMatch()) << geometry.toStdString();
    EXPECT_EQ(size.captured(1).toInt(), 1180) << geometry.toStdString();
    EXPECT_GT(size.captured(2).toInt(), 760) << geometry.toStdString();

    // Hidden behind the application's back, as a window manager would.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(visibleMainWindows().isEmpty());

    // A second launch hands over and ends; the first brings its same window back.
    QProcess second;
    launch(second);
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second launch kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitFor([] { return visibleMainWindows().size() == 1; })) << "the window did not come back";
    EXPECT_EQ(visibleMainWindows().first(), window);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Quit from the application menu's shortcut, typed into the window.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
    ASSERT_TRUE(first.waitForFinished(10000)) << "the application did not quit";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
