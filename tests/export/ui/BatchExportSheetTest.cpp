/*
 * Tests the batch export sheet, which exports every checked candidate of one tab as an imageset
 * into a chosen folder. Each test fills a NooklyModel through library() and then builds a sheet
 * from it, wired to scripted open-panel and alert fakes and a reveal recorder. Tests act through
 * the sheet's public methods or through child widgets found by object name. They then check those
 * widgets, the files under the temporary directory, the recorded alert and panel requests, the
 * revealed URLs and the remembered lastExportDir preference.
 */
#include "export/ui/BatchExportSheet.h"

#include "export/ModelExport.h"
#include "export/ui/BatchRowsModel.h"
#include "export/ui/FolderDropBox.h"
#include "export/ui/StatusLine.h"
#include "library/NooklyModel.h"
#include "platform/Preferences.h"
#include "support/TestEnvironment.h"
#include "tests/export/ExportedFiles.h"
#include "tests/export/ui/ExportCandidates.h"
#include "tests/shell/ShellFakes.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using Tab = BatchExportSheet::Tab;
using test::exported::entriesIn;

class BatchExportSheetTest : public ::testing::Test {
  protected:
    // Preferences are cleared before each test so a folder remembered by one test's successful
    // export cannot leak into another. The later checks that lastExportDir has no value, and that
    // a new sheet offers defaultExportDirectory(), depend on this.
    void SetUp() override { test::clearPreferences(); }

    std::unique_ptr<BatchExportSheet> makeSheet()
    {
        // Each call builds a fresh sheet over the model as it stands now. The fakes are fixture
        // members, so a test can set their answers before acting and read their recorded requests
        // afterwards.
        return std::make_unique<BatchExportSheet>(model, openPanel, alerts, reveal);
    }

    // A library of `pdfs` PDF sources and `bitmaps` bitmaps, named by kind and number, the
    // first `checked` of each kind checked.
    void library(int pdfs, int bitmaps, int checked)
    {
        // Every PDF candidate goes in before any bitmap, so indices 0 to pdfs-1 are vectors and
        // the rest are bitmaps.
        QList<IconCandidate> all;
        for (int i = 0; i < pdfs; ++i)
            all << test::exportCandidate(QStringLiteral("v%1").arg(i), Derivation::sourceVectorPDF);
        for (int i = 0; i < bitmaps; ++i)
            all << test::exportCandidate(QStringLiteral("b%1").arg(i), Derivation::sourceRaster);
        model.setCandidates(all);
        QSet<QUuid> ids;
        for (int i = 0; i < all.size(); ++i) {
            // nth is the index within the candidate's own kind. With library(3, 2, 2), i = 3 gives
            // nth 0 (b0) and i = 4 gives nth 1 (b1), so v0, v1, b0 and b1 are checked and v2 is
            // not.
            const int nth = i < pdfs ? i : i - pdfs;
            if (nth < checked)
                ids.insert(all[i].id);
        }
        // The checked set is built from the IDs of the candidates just stored, so it only ever
        // names candidates that exist in the model.
        model.setSelectedIDs(ids);
    }

    static QString countLine(const BatchExportSheet &sheet)
    {
        return sheet.findChild<QLabel *>(QStringLiteral("countLine"))->text();
    }

    static bool exportEnabled(const BatchExportSheet &sheet)
    {
        return sheet.findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled();
    }

    static void exportAndWait(BatchExportSheet &sheet)
    {
        // The spy is attached before the export starts, so a finish signalled while runBatchExport
        // is still running is still caught.
        QSignalSpy finished(&sheet, &BatchExportSheet::exportFinished);
        sheet.runBatchExport();
        // The export can end before the call returns, for example when the overwrite alert is
        // declined. In that case isExporting() is false and there is nothing to wait for.
        // Otherwise the helper waits up to 10 s for exportFinished, and a timeout fails the test
        // and returns from this helper only.
        if (sheet.isExporting() && finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(10000));
        }
    }

    void dropOn(BatchExportSheet &sheet, QMimeData &mime)
    {
        auto *box = sheet.findChild<FolderDropBox *>();
        // The drop point (10, 10) lies inside the box, with a copy action and left button and the
        // test's MIME data as payload.
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // WORKAROUND: Qt 6.4's QApplication::notify drops a Drop event when no drag is under
        // way, so the event goes straight to the widget's own handler.
        static_cast<QObject *>(box)->event(&event);
    }

    // The out folder does not exist until an export or an explicit mkpath creates it.
    QString out() const { return dir.filePath(QStringLiteral("out")); }

    // Members are destroyed in reverse order, so the temporary directory outlives the model and
    // the fakes.
    QTemporaryDir dir;
    NooklyModel model;
    test::ScriptedOpenPanel openPanel;
    test::ScriptedAlerts alerts;
    test::RecordingReveal reveal;
};

TEST_F(BatchExportSheetTest, OpensWithTheLibrarysCheckMarksSplitByKind)
{
    library(3, 2, 2); // v0, v1 and b0, b1 checked
    // Index 4 is b1, the second bitmap, so only b0 stays checked on the raster tab. This lets the
    // test tell the two tabs' counts apart: 2 vectors against 1 bitmap.
    model.setSelectedIDs(model.selectedIDs() - QSet<QUuid>{model.candidates().at(4).id});
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->activeTab(), Tab::vector);
    EXPECT_EQ(sheet->checks(Tab::vector).size(), 2);
    EXPECT_EQ(sheet->checks(Tab::raster).size(), 1);
    // The count line describes the tab opened on, the vector tab: 2 of its 3 candidates are
    // checked.
    EXPECT_EQ(countLine(*sheet), QStringLiteral("2 / 3 已勾选"));
    // The row model holds only the shown tab's candidates, the three vectors, not all five.
    EXPECT_EQ(sheet->rows()->rowCount(), 3);

    // Without vector candidates it opens on the bitmaps; an empty library has nothing to do.
    library(0, 2, 1);
    EXPECT_EQ(makeSheet()->activeTab(), Tab::raster);
    // With no candidates at all, the sheet still opens on the raster tab. It shows the empty-list
    // label and disables select-all, invert and export.
    model.setCandidates({});
    auto empty = makeSheet();
    EXPECT_EQ(empty->activeTab(), Tab::raster);
    EXPECT_EQ(empty->findChild<QLabel *>(QStringLiteral("emptyList"))->text(), QStringLiteral("没有位图"));
    EXPECT_FALSE(empty->findChild<QToolButton *>(QStringLiteral("selectAllButton"))->isEnabled());
    EXPECT_FALSE(empty->findChild<QToolButton *>(QStringLiteral("invertButton"))->isEnabled());
    EXPECT_FALSE(exportEnabled(*empty));
}

TEST_F(BatchExportSheetTest, InvertAndSelectAllActOnTheShownTabOnly)
{
    // Nothing is checked, so the first invert checks both vectors and enables export, and the
    // second invert unchecks them again.
    library(2, 2, 0);
    auto sheet = makeSheet();
    sheet->invertSelection();
    EXPECT_EQ(countLine(*sheet), QStringLiteral("2 / 2 已勾选"));
    EXPECT_TRUE(exportEnabled(*sheet));
    sheet->invertSelection();
    EXPECT_EQ(countLine(*sheet), QStringLiteral("0 / 2 已勾选"));
    EXPECT_FALSE(exportEnabled(*sheet));

    // A row's check box and the template box of one tab leave the other tab as it was.
    sheet->rows()->setData(sheet->rows()->index(1), Qt::Checked, Qt::CheckStateRole);
    sheet->findChild<QCheckBox *>(QStringLiteral("vectorTemplateBox"))->setChecked(false);
    EXPECT_EQ(sheet->checks(Tab::vector), QSet<QUuid>{model.candidates().at(1).id});
    EXPECT_FALSE(sheet->options(Tab::vector).templateIntent);
    EXPECT_TRUE(sheet->checks(Tab::raster).isEmpty());
    // The raster tab's template option starts on, and clearing the vector tab's box leaves it on.
    EXPECT_TRUE(sheet->options(Tab::raster).templateIntent);

    sheet->setActiveTab(Tab::raster);
    EXPECT_EQ(countLine(*sheet), QStringLiteral("0 / 2 已勾选"));
    sheet->selectAll();
    EXPECT_EQ(sheet->checks(Tab::raster).size(), 2);
    // Select-all on the raster tab checks both bitmaps while the vector tab keeps its single check
    // from earlier.
    EXPECT_EQ(sheet->checks(Tab::vector).size(), 1);
}

TEST_F(BatchExportSheetTest, ExistingImageSetsAreOverwrittenOnlyWhenTheUserSaysSo)
{
    // All seven bitmaps are checked, and six of them (b0 to b5) already have an imageset folder in
    // out. b6 has no folder, so it is not a conflict.
    library(0, 7, 7);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(QDir().mkpath(out() + QStringLiteral("/b%1.imageset").arg(i)));
    const QString kept = out() + QStringLiteral("/b0.imageset/kept.txt");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    const QDateTime modified = QFileInfo(kept).lastModified();

    auto sheet = makeSheet();
    sheet->setOutputDir(QUrl::fromLocalFile(out()));
    // Escape or the close button, and "取消".
    for (const std::optional<qsizetype> answer : {std::optional<qsizetype>(), std::optional<qsizetype>(1)}) {
        alerts.answer = answer;
        exportAndWait(*sheet);
        EXPECT_FALSE(sheet->isExporting());
    }
    ASSERT_EQ(alerts.requests.size(), 2);
    const AlertRequest &six = alerts.requests.first();
    // With six conflicts the informative text names only the first five and ends with an ellipsis.
    EXPECT_EQ(six.message, QStringLiteral("目标目录已有 6 个同名 imageset"));
    EXPECT_EQ(six.informativeText, QStringLiteral("b0, b1, b2, b3, b4 …\n继续导出将覆盖已有文件。"));
    EXPECT_EQ(six.buttons, QStringList({"覆盖导出", "取消"}));
    EXPECT_EQ(six.cancelButton, 1);
    EXPECT_EQ(entriesIn(out() + QStringLiteral("/b0.imageset")), QStringList({"kept.txt"}));
    EXPECT_EQ(QFileInfo(kept).lastModified(), modified);
    // The six entries in out are the folders made above. Nothing for b6 was written after either
    // refusal.
    EXPECT_EQ(entriesIn(out()).size(), 6);
    EXPECT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::idle);
    EXPECT_TRUE(reveal.revealed.isEmpty());
    EXPECT_FALSE(prefs::string(prefs::lastExportDir).has_value());

    // Five conflicts name all five, without the ellipsis.
    QDir(out() + QStringLiteral("/b5.imageset")).removeRecursively();
    alerts.answer = 1;
    exportAndWait(*sheet);
    EXPECT_EQ(alerts.requests.last().informativeText,
              QStringLiteral("b0, b1, b2, b3, b4\n继续导出将覆盖已有文件。"));

    // Answer 0 is the overwrite button. b0.imageset then holds only the exported files, so
    // kept.txt is gone and all seven imagesets are reported.
    alerts.answer = 0;
    exportAndWait(*sheet);
    EXPECT_EQ(entriesIn(out() + QStringLiteral("/b0.imageset")),
              QStringList({"Contents.json", "b0@1x.png", "b0@2x.png", "b0@3x.png"}));
    EXPECT_EQ(sheet->statusLine()->text(), QStringLiteral("✓ 已导出 7 个 imageset 到 out"));
}

TEST_F(BatchExportSheetTest, ASuccessIsRememberedAndRevealsTheWrittenImageSetsInListOrder)
{
    // Only b0 to b2 are checked, and out does not exist yet, so there is no conflict and no alert.
    library(0, 4, 3);
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->outputDir(), defaultExportDirectory());
    sheet->setOutputDir(QUrl::fromLocalFile(out()));
    exportAndWait(*sheet);

    EXPECT_TRUE(alerts.requests.isEmpty());
    EXPECT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::done);
    EXPECT_EQ(sheet->statusLine()->text(), QStringLiteral("✓ 已导出 3 个 imageset 到 out"));
    // A success reveals once, with the written imagesets listed in the order of the sheet's list.
    // The checked-but-unwritten b3 is absent.
    ASSERT_EQ(reveal.revealed.size(), 1);
    EXPECT_EQ(test::exported::fileNames(reveal.revealed.first()),
              QStringList({"b0.imageset", "b1.imageset", "b2.imageset"}));
    EXPECT_EQ(prefs::string(prefs::lastExportDir), out());
    // The remembered folder becomes the starting output folder of the next sheet.
    EXPECT_EQ(makeSheet()->outputDir(), QUrl::fromLocalFile(out()));

    // Once that folder is gone the default folder is offered again.
    ASSERT_TRUE(QDir(out()).removeRecursively());
    EXPECT_EQ(makeSheet()->outputDir(), defaultExportDirectory());
}

TEST_F(BatchExportSheetTest, ClosingMidBatchStopsBetweenImageSetsAndReportsNothing)
{
    // Three hundred checked bitmaps make the batch long enough that the sheet can be closed while
    // it is still running.
    library(0, 300, 300);
    auto sheet = makeSheet();
    sheet->setOutputDir(QUrl::fromLocalFile(out()));
    sheet->show();
    sheet->runBatchExport();
    // runBatchExport returns while the export is still under way. Meanwhile the body and the
    // export button are disabled and the progress line is shown.
    ASSERT_TRUE(sheet->isExporting());
    EXPECT_FALSE(sheet->findChild<QWidget *>(QStringLiteral("body"))->isEnabled());
    EXPECT_FALSE(exportEnabled(*sheet));
    EXPECT_TRUE(sheet->findChild<QLabel *>(QStringLiteral("progressLine"))->isVisible());

    sheet->reject();
    sheet.reset(); // waits for the image set being written

    const QStringList written = entriesIn(out());
    EXPECT_LT(written.size(), 300);
    for (const QString &imageset : written)
        EXPECT_EQ(entriesIn(out() + u'/' + imageset).size(), 4) << imageset.toStdString();
    EXPECT_TRUE(reveal.revealed.isEmpty());
    EXPECT_FALSE(prefs::string(prefs::lastExportDir).has_value());
}

TEST_F(BatchExportSheetTest, AFailureIsShownAndNeitherRememberedNorRevealed)
{
    library(0, 2, 2);
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    auto sheet = makeSheet();
    // The output folder is an ordinary file, so nothing can be created inside it and the export
    // fails. A failure is neither remembered nor revealed.
    sheet->setOutputDir(QUrl::fromLocalFile(plain.fileName()));
    exportAndWait(*sheet);
    EXPECT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::failed);
    EXPECT_TRUE(sheet->statusLine()->text().startsWith(QStringLiteral("✗ ")));
    EXPECT_TRUE(reveal.revealed.isEmpty());
    EXPECT_FALSE(prefs::string(prefs::lastExportDir).has_value());
}

TEST_F(BatchExportSheetTest, OnlyAnExistingFolderDroppedOnTheOutputBoxIsTaken)
{
    library(0, 1, 1);
    auto sheet = makeSheet();
    const std::optional<QUrl> before = sheet->outputDir();
    QFile file(dir.filePath(QStringLiteral("icon.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QMimeData plainFile;
    plainFile.setUrls({QUrl::fromLocalFile(file.fileName())});
    // A URL to a file that is not a folder is ignored.
    dropOn(*sheet, plainFile);
    QMimeData noFiles;
    noFiles.setText(dir.path());
    // MIME data carrying only text, with no URLs, is ignored even when the text is a folder path.
    dropOn(*sheet, noFiles);
    EXPECT_EQ(sheet->outputDir(), before);

    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(dir.path())});
    dropOn(*sheet, folder);
    EXPECT_EQ(sheet->outputDir(), QUrl::fromLocalFile(dir.path()));
    // The folder label shows only the last path component of the taken folder.
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("outputFolderName"))->text(),
              QFileInfo(dir.path()).fileName());
}

TEST_F(BatchExportSheetTest, ChangingTheFolderTakesThePanelsAnswer)
{
    library(0, 1, 1);
    auto sheet = makeSheet();
    const std::optional<QUrl> before = sheet->outputDir();
    // The open panel has no scripted answer here, so it counts as cancelled and the folder stays
    // as it was. The recorded request still shows the title and that only directories may be
    // chosen.
    sheet->chooseOutputFolder(); // cancelled
    EXPECT_EQ(sheet->outputDir(), before);
    ASSERT_EQ(openPanel.requests.size(), 1);
    EXPECT_EQ(openPanel.requests.first().title, QStringLiteral("选择批量导出目录"));
    EXPECT_TRUE(openPanel.requests.first().canChooseDirectories);
    EXPECT_FALSE(openPanel.requests.first().canChooseFiles);

    // A chosen folder that does not exist yet (out) is still taken as the output folder.
    openPanel.answer = QList<QUrl>{QUrl::fromLocalFile(out())};
    sheet->chooseOutputFolder();
    EXPECT_EQ(sheet->outputDir(), QUrl::fromLocalFile(out()));
}

} // namespace
} // namespace nookly
