/*
 * Tests the single-candidate export sheet, built from one IconCandidate, a scripted save panel and
 * a reveal recorder. runExport asks the panel for a destination, writes the imageset there and
 * reports on the sheet's status line. A cancelled panel leaves everything as it was. The tests
 * cover how the typed name is cleaned, which controls and planned files each kind shows, and the
 * base-size menu. They also cover success and failure reporting, the rule for replacing an
 * existing folder, and how long text is shortened at real widths.
 */
#include "export/ui/ExportSheet.h"

#include "export/ui/StatusLine.h"
#include "support/FullDisk.h"
#include "tests/export/ExportedFiles.h"
#include "tests/export/ui/ExportCandidates.h"
#include "tests/shell/ShellFakes.h"
#include "tests/widgets/WholeLines.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SegmentedPicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace nookly {
namespace {

using test::exported::entriesIn;

class ExportSheetTest : public ::testing::Test {
  protected:
    std::unique_ptr<ExportSheet> sheetFor(const IconCandidate &candidate)
    {
        return std::make_unique<ExportSheet>(candidate, savePanel, reveal);
    }

    static QString summary(const ExportSheet &sheet)
    {
        // fullText() gives the whole string even when the label has shortened what it draws. The
        // long-name test reads text() instead, to see the shortened form.
        return sheet.findChild<ElidedLabel *>(QStringLiteral("summaryLine"))->fullText();
    }

    static QStringList plan(const ExportSheet &sheet)
    {
        QStringList lines;
        // The test compares these lines in order against the expected plan, so it relies on
        // findChildren returning them in that order.
        for (const ElidedLabel *line : sheet.findChildren<ElidedLabel *>(QStringLiteral("plannedFile")))
            lines << line->fullText();
        return lines;
    }

    QTemporaryDir dir;
    test::ScriptedSavePanel savePanel;
    test::RecordingReveal reveal;
};

TEST_F(ExportSheetTest, TheNameFieldIsCleanedIntoTheExportName)
{
    auto sheet = sheetFor(test::exportCandidate(QStringLiteral("my icon (2)"), Derivation::sourceRaster));
    auto *name = sheet->findChild<QLineEdit *>(QStringLiteral("nameField"));
    // Spaces and parentheses are dropped from the display name, so "my icon (2)" becomes
    // "myicon2".
    EXPECT_EQ(name->text(), QStringLiteral("myicon2"));

    name->setText(QStringLiteral("a b"));
    EXPECT_EQ(summary(*sheet), QStringLiteral("将生成 ab.imageset/"));
    // No panel answer is scripted, so the panel is cancelled. The recorded request still shows the
    // cleaned name proposed as ab.imageset.
    sheet->runExport(); // the panel is cancelled
    ASSERT_EQ(savePanel.requests.size(), 1);
    EXPECT_EQ(savePanel.requests.first().proposedName, QStringLiteral("ab.imageset"));
    EXPECT_EQ(savePanel.requests.first().title, QStringLiteral("导出 imageset"));
    EXPECT_EQ(savePanel.requests.first().prompt, QStringLiteral("导出"));

    // Both an empty field and a field whose characters are all dropped fall back to the name Icon,
    // and export stays enabled.
    for (const QString &typed : {QString(), QStringLiteral("(★ !)")}) {
        name->setText(typed);
        EXPECT_EQ(summary(*sheet), QStringLiteral("将生成 Icon.imageset/")) << typed.toStdString();
        EXPECT_EQ(plan(*sheet).first(), QStringLiteral("•  Icon@1x.png"));
        EXPECT_TRUE(sheet->findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
    }
}

TEST_F(ExportSheetTest, EachKindShowsItsOwnRowAndPlan)
{
    const struct {
        Derivation derivation;
        bool chooseSVG;
        QStringList plan;
    } cases[] = {
        {Derivation::sourceRaster,
         false,
         {"•  Star@1x.png", "•  Star@2x.png", "•  Star@3x.png", "•  Contents.json"}},
        {Derivation::sourceVectorPDF, false, {"•  Star.pdf", "•  Contents.json"}},
        {Derivation::sourceVectorSVG, false, {"•  Star.pdf", "•  Contents.json"}},
        {Derivation::sourceVectorSVG, true, {"•  Star.svg", "•  Contents.json"}},
    };
    // A raster candidate plans three PNG scales and Contents.json. Vector candidates plan one
    // file, PDF by default. An SVG source switched to its second segment plans an SVG instead.
    for (const auto &c : cases) {
        auto sheet = sheetFor(test::exportCandidate(QStringLiteral("Star"), c.derivation));
        const bool vector = isVector(c.derivation);
        auto *format = sheet->findChild<SegmentedPicker *>(QStringLiteral("vectorFormat"));
        // Vector kinds get the format picker and no base-size menu, and raster kinds get the
        // reverse.
        EXPECT_EQ(format != nullptr, vector);
        EXPECT_EQ(sheet->findChild<QComboBox *>(QStringLiteral("baseSize")) != nullptr, !vector);
        if (c.chooseSVG)
            format->findChild<QAbstractButton *>(QStringLiteral("segment1"))->click();
        EXPECT_EQ(plan(*sheet), c.plan) << int(c.derivation) << c.chooseSVG;
    }

    // A PDF source has no SVG bytes: one segment and the caption saying why.
    auto pdf = sheetFor(test::exportCandidate(QStringLiteral("Star"), Derivation::sourceVectorPDF));
    EXPECT_EQ(pdf->findChild<SegmentedPicker *>(QStringLiteral("vectorFormat"))->count(), 1);
    EXPECT_EQ(pdf->findChild<QLabel *>(QStringLiteral("svgCaption"))->text(),
              QStringLiteral("源 PDF 无 SVG，仅 PDF 可用"));
}

TEST_F(ExportSheetTest, TheBaseSizeMenuShowsThePixelSides)
{
    auto sheet = sheetFor(test::exportCandidate(QStringLiteral("Star"), Derivation::sourceRaster));
    auto *menu = sheet->findChild<QComboBox *>(QStringLiteral("baseSize"));
    auto *pixels = sheet->findChild<QLabel *>(QStringLiteral("pixelLine"));
    // The default base size is 16 pt, shown as its 1x, 2x and 3x pixel sides: 16, 32 and 48 px.
    EXPECT_EQ(menu->currentText(), QStringLiteral("16 pt"));
    EXPECT_EQ(pixels->text(), QStringLiteral("→ 16/32/48 px"));
    EXPECT_EQ(menu->count(), 10);
    menu->setCurrentIndex(menu->findText(QStringLiteral("48 pt")));
    // setCurrentIndex does not emit activated, so the signal is emitted here as a user's choice
    // would emit it. 48 pt then reads 48/96/144 px and sets options().baseSize.
    Q_EMIT menu->activated(menu->currentIndex());
    EXPECT_EQ(pixels->text(), QStringLiteral("→ 48/96/144 px"));
    EXPECT_EQ(sheet->options().baseSize, 48);
}

TEST_F(ExportSheetTest, APanelAnswerWithoutExtensionIsWrittenAsChosenAndRevealed)
{
    auto sheet = sheetFor(test::exportCandidate(QStringLiteral("Star"), Derivation::sourceRaster));
    sheet->findChild<QLineEdit *>(QStringLiteral("nameField"))->setText(QStringLiteral("Moon"));
    // The chosen path has no .imageset extension and is used as it stands. The files are named
    // after the typed name Moon, not the candidate's Star.
    const QUrl chosen = QUrl::fromLocalFile(dir.filePath(QStringLiteral("out")));
    savePanel.answer = chosen;

    sheet->findChild<QPushButton *>(QStringLiteral("exportButton"))->click();

    EXPECT_EQ(entriesIn(chosen.toLocalFile()),
              QStringList({"Contents.json", "Moon@1x.png", "Moon@2x.png", "Moon@3x.png"}));
    EXPECT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::done);
    EXPECT_EQ(sheet->statusLine()->text(), QStringLiteral("✓ 已导出：out"));
    EXPECT_EQ(reveal.revealed, QList<QList<QUrl>>({{chosen}}));
}

TEST_F(ExportSheetTest, AFailureShowsARedLineAndACancelledPanelKeepsIt)
{
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    auto sheet = sheetFor(test::exportCandidate(QStringLiteral("Star"), Derivation::sourceVectorPDF));
    // The destination lies under an ordinary file, so it cannot be created and the export fails.
    savePanel.answer = QUrl::fromLocalFile(dir.filePath(QStringLiteral("plain/Star.imageset")));

    sheet->runExport();
    EXPECT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::failed);
    EXPECT_TRUE(sheet->statusLine()->text().startsWith(QStringLiteral("✗ ")));
    EXPECT_TRUE(reveal.revealed.isEmpty());

    const QString failure = sheet->statusLine()->text();
    // With the answer cleared the panel is cancelled, and the status line keeps the earlier
    // failure text.
    savePanel.answer.reset();
    sheet->runExport();
    EXPECT_EQ(sheet->statusLine()->text(), failure);
}

TEST_F(ExportSheetTest, AnExistingImageSetIsReplacedAndAnyOtherFolderIsRefused)
{
    const QString imageset = dir.filePath(QStringLiteral("Star.imageset"));
    const QString other = dir.filePath(QStringLiteral("Projects"));
    for (const QString &folder : {imageset, other}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile keep(folder + QStringLiteral("/old.txt"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("old");
    }
    auto sheet = sheetFor(test::exportCandidate(QStringLiteral("Star"), Derivation::sourceVectorSVG));
    sheet->findChild<SegmentedPicker *>(QStringLiteral("vectorFormat"))
        ->findChild<QAbstractButton *>(QStringLiteral("segment1"))
        ->click();

    savePanel.answer = QUrl::fromLocalFile(imageset);
    sheet->runExport();
    // The panel is told that an existing folder with the imageset extension may be replaced.
    EXPECT_EQ(savePanel.requests.last().replaceableFolderExtension, QStringLiteral("imageset"));
    // The old imageset's old.txt is gone and only the newly exported files remain.
    EXPECT_EQ(entriesIn(imageset), QStringList({"Contents.json", "Star.svg"}));
    EXPECT_EQ(sheet->statusLine()->text(), QStringLiteral("✓ 已导出：Star.imageset"));

    savePanel.answer = QUrl::fromLocalFile(other);
    sheet->runExport();
    EXPECT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::failed);
    // A folder without the imageset extension is refused and left untouched. The single reveal is
    // still the one from the successful export above.
    EXPECT_EQ(entriesIn(other), QStringList({"old.txt"}));
    EXPECT_EQ(reveal.revealed.size(), 1);
}

// A name longer than the sheet is wide: the summary and every planned file are shortened in
// the middle, so their endings, which tell them apart, stay in sight; nothing is cut off, in
// either language.
TEST_F(ExportSheetTest, LongNamesAreShortenedInTheMiddleKeepingTheirEndings)
{
    const QString name = QStringLiteral(
        "this_is_an_extremely_long_icon_file_name_that_goes_on_in_every_column_and_row_v2_final");
    for (const char *language : {"en", "zh-Hans"}) {
        // Each language's environment object lives for one pass of the loop only. English is
        // asserted installed, and the Chinese font is simply set up.
        std::optional<test::EnglishInterface> english;
        std::optional<test::ChineseDesktopFont> chinese;
        if (language == std::string_view("en")) {
            ASSERT_TRUE(english.emplace().installed());
        } else {
            chinese.emplace();
        }
        auto sheet = sheetFor(test::exportCandidate(name, Derivation::sourceRaster));
        sheet->show();
        // The sheet is shown and events are processed so that the labels have real widths before
        // their shortened text is read.
        QCoreApplication::processEvents();
        const auto *summaryLine = sheet->findChild<ElidedLabel *>(QStringLiteral("summaryLine"));
        EXPECT_TRUE(summaryLine->text().endsWith(QStringLiteral("_final.imageset/")))
            << summaryLine->text().toStdString();
        EXPECT_TRUE(summaryLine->text().contains(QChar(0x2026))) << summaryLine->text().toStdString();
        EXPECT_TRUE(test::drawsWholeLine(summaryLine)) << language;
        const QList<ElidedLabel *> lines = sheet->findChildren<ElidedLabel *>(QStringLiteral("plannedFile"));
        ASSERT_EQ(lines.size(), 4);
        const char *endings[] = {"_final@1x.png", "_final@2x.png", "_final@3x.png", "Contents.json"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(lines[i]->text().endsWith(QString::fromLatin1(endings[i])))
                << lines[i]->text().toStdString();
            EXPECT_TRUE(test::drawsWholeLine(lines[i])) << language << " " << endings[i];
        }
        // The ellipsis sits in the middle, so the planned line keeps both its bullet and the start
        // of the name.
        EXPECT_TRUE(lines[0]->text().contains(QChar(0x2026)));
        EXPECT_TRUE(lines[0]->text().startsWith(QStringLiteral("•  this_is")));
    }
}

TEST_F(ExportSheetTest, AFullDiskShowsItsReasonFirstAndTheFolderShortened)
{
    // A path as deep as real projects have, in a sheet of its own width.
    const QString deep =
        dir.filePath(QStringLiteral("design-system-icons-for-the-menu-bar/exports-of-the-week"));
    ASSERT_TRUE(QDir().mkpath(deep));
    auto sheet = sheetFor(test::exportCandidate(QStringLiteral("Star"), Derivation::sourceRaster));
    sheet->show();
    QApplication::processEvents();
    savePanel.answer = QUrl::fromLocalFile(deep + QStringLiteral("/Star.imageset"));
    {
        // Room for no PNG: the first file's write fails as on a full disk.
        const test::FullDisk full(40);
        sheet->runExport();
    }
    QApplication::processEvents();
    ASSERT_EQ(sheet->statusLine()->kind(), StatusLine::Kind::failed);
    const QLabel *failed = sheet->findChild<QLabel *>(QStringLiteral("statusFailed"));
    const QString shown = failed->text();
    // The expected reason is the system's message for EFBIG, the error the full-disk simulation
    // makes the write fail with.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("✗ ") + reason)) << shown.toStdString();
    // The failure takes at most two lines, shortens the path with an ellipsis, still ends the
    // quoted path with @1x.png, and each line fits the label's width.
    EXPECT_LE(shown.count(u'\n'), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("@1x.png”"))) << shown.toStdString();
    for (const QString &line : shown.split(u'\n'))
        EXPECT_LE(QFontMetrics(failed->font()).horizontalAdvance(line), failed->width())
            << line.toStdString();
    // Both lines in view: the sheet grew to hold the second one.
    EXPECT_GE(failed->height(), failed->sizeHint().height());
    // The whole line stays in the tooltip.
    EXPECT_TRUE(failed->toolTip().contains(deep + QStringLiteral("/Star.imageset/Star@1x.png")));
}

} // namespace
} // namespace nookly
