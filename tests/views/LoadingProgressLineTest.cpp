/*
 * Checks that the loading progress line stays hidden for a load that ends before its show delay,
 * and that a slow load shows a file count and a cancel button that stops loading but keeps what
 * has already loaded. The fixture clears preferences and stored sessions, then shows a small
 * window that holds a line built over the fixture's model. run() pumps the event loop and records
 * in everShown whether the line was ever visible, so a brief flash between two checks still
 * counts.
 */
#include "views/LoadingProgressLine.h"

#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "support/ModelLoading.h"
#include "support/TestEnvironment.h"
#include "tests/library/HostileFiles.h"
#include "tests/library/IconFiles.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using namespace test::model;

class LoadingProgressLineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        test::clearPreferences();
        saveSessions({});
        window.resize(240, 30);
        window.show();
    }
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    // Runs the event loop for `ms`, noting whether the line was ever shown.
    void run(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        // Polls every 10 ms; everShown can only turn from false to true.
        while (clock.elapsed() < ms) {
            QTest::qWait(10);
            everShown = everShown || line.isVisible();
        }
    }
    QLabel *counts() const { return line.findChild<QLabel *>(QStringLiteral("libraryLoadingCounts")); }

    QTemporaryDir dir;
    NooklyModel model;
    QWidget window;
    // Members are built in declaration order, so the window exists before the line is created as
    // its child. The line is then destroyed with the window.
    LoadingProgressLine &line = *new LoadingProgressLine(model, &window);
    bool everShown = false;
};

TEST_F(LoadingProgressLineTest, AQuickLoadNeverShowsIt)
{
    EXPECT_FALSE(line.isVisible());
    model.add({fileUrl(writePng(path("a.png")))});
    // Waits for the model to finish, then lets showAfterMs + 100 ms pass, so a line timed to
    // appear after its delay would still be seen.
    while (model.isLoading())
        run(10);
    run(LoadingProgressLine::showAfterMs + 100);
    EXPECT_FALSE(everShown);
    EXPECT_EQ(model.candidates().size(), 1);
}

TEST_F(LoadingProgressLineTest, ALongLoadShowsItsCountsAfterHalfASecondAndCancelsKeepingWhatLoaded)
{
    QList<QUrl> urls;
    for (int i = 0; i < 2; ++i)
        urls.append(fileUrl(writePng(path(QStringLiteral("first%1.png").arg(i)))));
    // Eight looping PDFs sit between two PNGs and last.png, giving 2 + 8 + 1 = 11 files, the total
    // the count text must show.
    for (int i = 0; i < 8; ++i)
        urls.append(
            fileUrl(writeFile(path(QStringLiteral("loop%1.pdf").arg(i)), test::hostile::loopingPdf())));
    urls.append(fileUrl(writePng(path("last.png"))));
    bool recorded = false;
    model.add(urls, [&] { recorded = true; });

    // Half the delay is too early to show the line; after another full delay, 1.5 × showAfterMs
    // has passed.
    run(LoadingProgressLine::showAfterMs / 2);
    EXPECT_FALSE(everShown);
    run(LoadingProgressLine::showAfterMs);
    ASSERT_TRUE(line.isVisible());
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^正在载入 (\\d+) / 11…$")).match(counts()->text());
    ASSERT_TRUE(shown.hasMatch()) << counts()->text().toStdString();
    // At most 10 are counted because last.png cannot have loaded behind the looping files.
    EXPECT_LE(shown.captured(1).toInt(), 10);
    ASSERT_EQ(model.candidates().size(), 2); // the looping files hold up the last one

    // The checks follow the click with no event loop run, so cancelling ends loading at once. It
    // still runs the callback given to add() and leaves the loaded PNGs checked.
    QTest::mouseClick(line.findChild<QToolButton *>(QStringLiteral("libraryLoadingCancel")), Qt::LeftButton);
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(recorded);
    EXPECT_FALSE(line.isVisible());
    EXPECT_EQ(model.candidates().size(), 2);
    EXPECT_EQ(model.selectedIDs().size(), 2);
}

} // namespace
} // namespace nookly
