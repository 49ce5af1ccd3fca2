// The built application on a real X display: its main window, the single-instance reopen and
// quitting through the menu's shortcut. Driven from outside, like a user, with xdotool.

#include "Driving.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace nookly::test;

// The ids of the mapped windows titled exactly "Nookly".
QStringList visibleMainWindows()
{
    return visibleWindowsTitled(QStringLiteral("Nookly"));
}

class AppWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        environment = isolatedEnvironment(home.path());
    }

    void TearDown() override { killIfRunning(first); }

    void launch(QProcess &process) { launchApp(process, environment); }

    QTemporaryDir home;
    QProcessEnvironment environment;
    QProcess first;
};

TEST_F(AppWindowTest, OneInstanceItsWindowComesBackAndTheQuitShortcutEndsIt)
{
    ASSERT_TRUE(visibleMainWindows().isEmpty()) << "a main window before launch";
    launch(first);
    ASSERT_TRUE(waitFor([] { return visibleMainWindows().size() == 1; })) << "no main window appeared";
    const QString window = visibleMainWindows().first();

    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    // 1180 x 760 of content, with the menu bar above it inside the window.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    ASSERT_TRUE(size.hasMatch()) << geometry.toStdString();
    EXPECT_EQ(size.captured(1).toInt(), 1180) << geometry.toStdString();
    EXPECT_GT(size.captured(2).toInt(), 760) << geometry.toStdString();

    // Hidden behind the application's back, as a window manager would.
    xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), window});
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
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
    ASSERT_TRUE(first.waitForFinished(10000)) << "the application did not quit";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// Start-up stays lean: with its window up and painted, the application has opened none of the
// libraries it needs only for some files (libheif, QtPdf and the module holding it) and none of
// Qt's image-format or icon-engine plug-ins, which the first menu bar used to open for an icon.
TEST_F(AppWindowTest, ItsWindowComesUpWithoutTheLibrariesOnlySomeFilesNeed)
{
    launch(first);
    ASSERT_TRUE(waitFor([] { return visibleMainWindows().size() == 1; })) << "no main window appeared";
    // Whatever the first paints and the turns right after them would open.
    waitFor([] { return false; }, 1000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(first.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    for (const char *library : {"libheif", "libQt6Pdf", "nookly-pdf", "/imageformats/", "/iconengines/"})
        EXPECT_FALSE(mapped.contains(QLatin1String(library))) << library << " is loaded";
}

} // namespace
