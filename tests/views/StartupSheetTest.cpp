/*
 * Exercises the startup sheet that lists saved sessions: each test stores a session history with
 * saveSessions, builds a StartupSheet over a model and a scripted alert presenter, then inspects
 * or clicks widgets found by object name. The tests cover the empty state, how a row names its
 * session, the bounded scrolling list, and restoring a session with and without missing files.
 * They also check that Return never restores, and cover removing one session or all of them. Each
 * result is checked both in the widgets and in what loadSessions or the sessions file then hold.
 */
#include "views/StartupSheet.h"

#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "shell/ShellFakes.h"
#include "support/ModelLoading.h"
#include "views/SessionRow.h"
#include "widgets/ElidedLabel.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// Builds a record with a fresh id, the given files and a UTC time minutesAgo minutes before now;
// tests pass increasing minutes so the first record is the newest.
SessionRecord record(QStringList files, int minutesAgo = 0)
{
    return {QUuid::createUuid(), std::move(files), QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo)};
}

class StartupSheetTest : public ::testing::Test {
  protected:
    // An empty history is stored before each test so sessions saved by an earlier test cannot
    // appear in this sheet.
    void SetUp() override { saveSessions({}); }

    // The history is saved before the sheet is built, since the sheet reads it when constructed;
    // resetting the unique_ptr destroys any earlier sheet, so show can be called twice in one
    // test.
    void show(const QList<SessionRecord> &history)
    {
        saveSessions(history);
        sheet = std::make_unique<StartupSheet>(model, alerts);
        sheet->show();
        QCoreApplication::processEvents();
    }

    // Hidden rows are dropped, so a removed row that is still among the sheet's children is not
    // counted.
    QList<SessionRow *> rows() const
    {
        QList<SessionRow *> visible;
        for (SessionRow *row : sheet->findChildren<SessionRow *>())
            if (!row->isHidden())
                visible.append(row);
        return visible;
    }

    // The lookup is dereferenced unchecked, so the named widget must exist even where the test
    // expects it hidden.
    bool shows(const char *name) const
    {
        return !sheet->findChild<QWidget *>(QString::fromLatin1(name))->isHidden();
    }

    // Writes a real 4 by 4 blue PNG into the temporary directory and returns its path, giving the
    // restore tests files that exist and load.
    QString png(const QString &name)
    {
        const QString path = dir.filePath(name);
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.save(path, "PNG");
        return path;
    }

    NooklyModel model;
    test::ScriptedAlerts alerts;
    std::unique_ptr<StartupSheet> sheet;
    // Members are destroyed in reverse order, so the sheet goes before the alerts and the model it
    // was built with, and the temporary directory goes first.
    QTemporaryDir dir;
};

TEST_F(StartupSheetTest, AnEmptyHistoryShowsTheHintAndNoClearAll)
{
    show({});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(shows("noSessionsHint"));
    EXPECT_FALSE(shows("clearAllSessions"));
    EXPECT_FALSE(shows("sessionList"));
    EXPECT_TRUE(shows("closeSheet"));
    EXPECT_EQ(sheet->width(), 520);
}

TEST_F(StartupSheetTest, ARowShowsItsFirstFileNameAndCount)
{
    show({record(
        {QStringLiteral("/a/b/icon.pdf"), QStringLiteral("/a/b/j.png"), QStringLiteral("/a/k.svg")})});
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(shows("clearAllSessions"));
    EXPECT_FALSE(shows("noSessionsHint"));
    EXPECT_EQ(rows()[0]->findChild<ElidedLabel *>(QStringLiteral("sessionFirstFile"))->fullText(),
              u"icon.pdf");
    EXPECT_EQ(rows()[0]->findChild<QLabel *>(QStringLiteral("sessionFileCount"))->text(), u"3 图");

    // firstFileName takes the last path component, so a bare name comes back unchanged and a
    // record without files gives an empty string.
    EXPECT_EQ(SessionRow::firstFileName(record({QStringLiteral("plain")})), u"plain");
    EXPECT_EQ(SessionRow::firstFileName(record({})), u"");
}

TEST_F(StartupSheetTest, ManyRowsScrollWithinTheBoundedList)
{
    QList<SessionRecord> history;
    // Row i is i minutes old, so history[0] is the newest and must be the first row.
    for (int i = 0; i < 8; ++i)
        history.append(record({QStringLiteral("/x/%1.png").arg(i)}, i));
    show(history);
    EXPECT_EQ(rows().size(), 8);
    EXPECT_EQ(rows()[0]->record(), history[0]); // newest first
    const auto list = [this] { return sheet->findChild<QScrollArea *>(QStringLiteral("sessionList")); };
    // Eight rows overflow the list, which stops at 220 pixels and shows a vertical scroll bar
    // instead of growing.
    EXPECT_EQ(list()->height(), 220);
    EXPECT_TRUE(list()->verticalScrollBar()->isVisible());
    const int eightRows = sheet->height();

    // A second show replaces the sheet; with one row the list shrinks below the cap and the whole
    // sheet becomes shorter than with eight.
    show(history.mid(0, 1));
    EXPECT_LT(list()->height(), 220);
    EXPECT_LT(sheet->height(), eightRows);
}

TEST_F(StartupSheetTest, RestoringASessionWithMissingFilesTellsHowManyThenCloses)
{
    // Three files are written and two paths never are, so the expected summary reports three
    // restored and two missing.
    const QStringList files{png(QStringLiteral("1.png")), png(QStringLiteral("2.png")),
                            png(QStringLiteral("3.png")), dir.filePath(QStringLiteral("gone1.png")),
                            dir.filePath(QStringLiteral("gone2.png"))};
    show({record(files)});
    rows()[0]->findChild<QPushButton *>(QStringLiteral("restoreSession"))->click();
    // The sheet closes at once; the summary follows the files.
    EXPECT_FALSE(sheet->isVisible());
    // Loading must finish before the alert count is checked, because the alert is expected only
    // once the files have loaded.
    ASSERT_TRUE(test::waitForLoading(model));
    QCoreApplication::processEvents();

    ASSERT_EQ(alerts.requests.size(), 1);
    const AlertRequest &alert = alerts.requests[0];
    EXPECT_EQ(alert.style, AlertRequest::Style::informational);
    EXPECT_EQ(alert.message, u"已恢复 3 个文件，2 个文件缺失");
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("知道了")});
    EXPECT_EQ(model.candidates().size(), 3);
    EXPECT_FALSE(sheet->isVisible());
    // The sheet ends Accepted even though some files were missing.
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(StartupSheetTest, RestoringACompleteSessionClosesWithoutAnAlert)
{
    show({record({png(QStringLiteral("a.png")), png(QStringLiteral("b.png"))})});
    rows()[0]->findChild<QPushButton *>(QStringLiteral("restoreSession"))->click();
    ASSERT_TRUE(test::waitForLoading(model));
    QCoreApplication::processEvents();
    // With every file present, no alert is requested at all.
    EXPECT_TRUE(alerts.requests.isEmpty());
    EXPECT_EQ(model.candidates().size(), 2);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(StartupSheetTest, ReturnNeverRestoresARow)
{
    show({record({png(QStringLiteral("a.png"))})});
    auto *restore = rows()[0]->findChild<QPushButton *>(QStringLiteral("restoreSession"));
    restore->setFocus();
    // Return with focus on the restore button must not press it; the sheet is expected to close as
    // rejected with the model still empty.
    QTest::keyClick(restore, Qt::Key_Return);
    EXPECT_TRUE(model.candidates().isEmpty());
    EXPECT_EQ(sheet->result(), QDialog::Rejected); // Return closed the sheet instead
}

TEST_F(StartupSheetTest, RemovingTheOnlySessionKeepsTheSheetOpen)
{
    show({record({QStringLiteral("/a/b/icon.pdf")})});
    rows()[0]->findChild<QToolButton *>(QStringLiteral("removeSession"))->click();
    QCoreApplication::processEvents();
    // Removing the last row leaves the sheet open on its empty state and removes the record from
    // storage.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(shows("noSessionsHint"));
    EXPECT_FALSE(shows("clearAllSessions"));
    EXPECT_TRUE(loadSessions().isEmpty());
}

TEST_F(StartupSheetTest, RemovingOneOfThreeSessionsKeepsTheOtherTwoInView)
{
    const QList<SessionRecord> history{record({QStringLiteral("/a.png")}),
                                       record({QStringLiteral("/b.png")}, 1),
                                       record({QStringLiteral("/c.png")}, 2)};
    show(history);
    const auto list = [this] { return sheet->findChild<QScrollArea *>(QStringLiteral("sessionList")); };
    const int threeRows = list()->height();
    rows()[1]->findChild<QToolButton *>(QStringLiteral("removeSession"))->click();
    QCoreApplication::processEvents();

    ASSERT_EQ(rows().size(), 2);
    EXPECT_EQ(rows()[0]->record(), history[0]);
    EXPECT_EQ(rows()[1]->record(), history[2]);
    // The least height that shows both rows without scrolling is their size hints plus 4 pixels of
    // spacing between them.
    int rowsHeight = 4; // the spacing between the two rows
    for (SessionRow *row : rows()) {
        EXPECT_TRUE(row->isVisible());
        rowsHeight += row->sizeHint().height();
    }
    // The list holds both rows, without a scroll bar for what fits.
    EXPECT_GE(list()->height(), rowsHeight);
    EXPECT_LT(list()->height(), threeRows);
    EXPECT_FALSE(list()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(shows("noSessionsHint"));
    EXPECT_EQ(loadSessions().size(), 2);
}

TEST_F(StartupSheetTest, ClearAllAsksAndOnlyItsFirstButtonClears)
{
    const QList<SessionRecord> history{record({QStringLiteral("/a.png")}),
                                       record({QStringLiteral("/b.png")}, 1)};
    // Cancel, and an alert closed without a button, change nothing.
    for (const std::optional<qsizetype> answer : {std::optional<qsizetype>(1), std::optional<qsizetype>()}) {
        show(history);
        alerts.answer = answer;
        sheet->findChild<QPushButton *>(QStringLiteral("clearAllSessions"))->click();
        EXPECT_EQ(rows().size(), 2);
        EXPECT_EQ(loadSessions().size(), 2);
    }
    // The last request comes from the second pass; its buttons put the clearing action at index 0
    // and cancel at index 1.
    const AlertRequest &alert = alerts.requests.last();
    EXPECT_EQ(alert.style, AlertRequest::Style::warning);
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("清除"), QStringLiteral("取消")}));
    EXPECT_EQ(alert.cancelButton, 1);

    // Answering 0 picks the first button, which clears every row while the sheet stays open.
    alerts.answer = 0;
    sheet->findChild<QPushButton *>(QStringLiteral("clearAllSessions"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    QFile file(sessionsFileURL().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The sessions file must still exist and hold an empty JSON array.
    EXPECT_EQ(file.readAll(), "[]");
}

} // namespace
} // namespace nookly
