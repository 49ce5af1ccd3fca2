/*
 * Checks the vectorize preview sheet on its own and as opened by the control window. The fixture
 * builds each sheet for a bitmap candidate named "glyph". Its commit callback records every (pdf,
 * svg) pair in `commits`, and its trace function is either `held`, whose calls wait until
 * released, or a lambda returning a prepared result. The sheet starts tracing when shown; the
 * tests then wait with `spinUntil` for the run to finish before checking overlays, buttons and
 * commits. The last two tests drive the sheet through `ControlPanelState::setVectorizeSource` and
 * check what reaches `NooklyModel`.
 */
#include "vectorize/ui/VectorizePreviewSheet.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/SvgPdf.h"
#include "shell/ControlWindowView.h"
#include "shell/ShellFakes.h"
#include "tests/vectorize/HeldTrace.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SegmentedPicker.h"

#include "widgets/ElidedLabel.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace nookly {
namespace {

using test::HeldTrace;
using test::spinUntil;

// A real one-page PDF and SVG, so the vector picture can be read.
TraceResult drawableResult()
{
    // A 20×20 SVG with one filled square; it is turned into PDF bytes so the result has both
    // forms.
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                          "<rect width=\"10\" height=\"10\"/></svg>");
    // The PDF goes first and the SVG second, the same order the commit callback and
    // `drawable.pdf`/`drawable.svg` use.
    return TraceResult{*pdfDataFromSVG(svg), svg};
}

class VectorizePreviewSheetTest : public ::testing::Test {
  protected:
    // Lets any trace still waiting in `held` go, then drains the global pool, so no worker touches
    // `held` or `commits` after the fixture is destroyed.
    void TearDown() override
    {
        held.release(100);
        QThreadPool::globalInstance()->waitForDone();
    }

    // Each commit appends to `commits`, so tests count commits and compare bytes there rather than
    // through the sheet.
    std::unique_ptr<VectorizePreviewSheet> makeSheet(TraceRuns::TraceFunction trace)
    {
        auto sheet = std::make_unique<VectorizePreviewSheet>(
            test::bitmapCandidate(QStringLiteral("glyph")),
            [this](const QByteArray &pdf, const QByteArray &svg) {
                commits.append({pdf, svg});
            },
            std::move(trace));
        return sheet;
    }
    QPushButton *button(QWidget &sheet, const char *name) { return sheet.findChild<QPushButton *>(name); }
    bool visible(QWidget &sheet, const char *name) { return sheet.findChild<QWidget *>(name)->isVisible(); }

    // Counts trace calls and keeps each one waiting until released, so a test can inspect the
    // sheet while a run is at work.
    HeldTrace held;
    QList<std::pair<QByteArray, QByteArray>> commits;
};

TEST_F(VectorizePreviewSheetTest, OpeningTracesOnceAndShowsTheWork)
{
    auto sheet = makeSheet(held.function());
    // The size is already fixed before `show()`, which is what starts the first trace.
    EXPECT_EQ(sheet->size(), QSize(760, 700));
    sheet->show();
    EXPECT_TRUE(sheet->runs().isComputing());
    EXPECT_EQ(sheet->viewMode(), VectorizePreviewSheet::ViewMode::overlay);
    EXPECT_EQ(sheet->sourceRaster().size(), QSize(256, 256));
    EXPECT_TRUE(visible(*sheet, "busyOverlay"));
    EXPECT_TRUE(visible(*sheet, "computingStatus"));
    EXPECT_FALSE(button(*sheet, "commitButton")->isEnabled());
    EXPECT_EQ(sheet->findChild<ElidedLabel *>(QStringLiteral("sourceLine"))->fullText(),
              QStringLiteral("源：glyph（源·位图）"));

    // `segment1` is the second view mode; while tracing it shows the tracing placeholder instead
    // of a picture.
    sheet->findChild<SegmentedPicker *>(QStringLiteral("picker.viewMode"))
        ->findChild<QAbstractButton *>(QStringLiteral("segment1"))
        ->click();
    EXPECT_TRUE(visible(*sheet, "tracingPlaceholder"));

    // Waits until the trace has really entered `held` before releasing it, so the release cannot
    // come before the call.
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; }));
    held.release(0);
    ASSERT_TRUE(spinUntil([&] { return !sheet->runs().isComputing(); }));
    EXPECT_FALSE(visible(*sheet, "busyOverlay"));
    // The fake's bytes are no PDF: no picture, and the hint instead of the spinner.
    EXPECT_FALSE(visible(*sheet, "tracingPlaceholder"));
    EXPECT_TRUE(visible(*sheet, "hintPlaceholder"));
    // The opening and the view-mode switch together cause just one trace.
    EXPECT_EQ(held.calls(), 1);
}

TEST_F(VectorizePreviewSheetTest, AFailureIsShownInRedAndDisablesTheCommit)
{
    // The answer and the release are set before the sheet exists, so the first trace fails at
    // once; "call 0" is the fake's message after the sheet's prefix.
    held.answer({HeldTrace::Answer::vectorizerError});
    held.release(0);
    auto sheet = makeSheet(held.function());
    sheet->show();
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1 && !sheet->runs().isComputing(); }));
    EXPECT_TRUE(visible(*sheet, "errorText"));
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("errorText"))->text(),
              QStringLiteral("矢量化失败：call 0"));
    EXPECT_FALSE(button(*sheet, "commitButton")->isEnabled());
}

TEST_F(VectorizePreviewSheetTest, ReturnCommitsTheResultAndEscapeCancels)
{
    int calls = 0;
    // Made once: the PDF carries its creation time, so two makings a second apart differ.
    const TraceResult drawable = drawableResult();
    auto sheet = makeSheet([&calls, drawable](const Image &, const VectorizerParams &) {
        ++calls;
        return drawable;
    });
    sheet->show();
    // Return while the run is at work does nothing.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_TRUE(commits.isEmpty());
    ASSERT_TRUE(
        spinUntil([&] { return sheet->runs().result().has_value() && !sheet->runs().isComputing(); }));
    EXPECT_TRUE(button(*sheet, "commitButton")->isEnabled());

    // The reset traces again although nothing changed; the old picture stays meanwhile.
    button(*sheet, "resetButton")->click();
    EXPECT_TRUE(sheet->runs().isComputing());
    EXPECT_TRUE(sheet->runs().result().has_value());
    EXPECT_FALSE(button(*sheet, "commitButton")->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !sheet->runs().isComputing(); }));
    // One trace comes from opening and one from the reset, though the parameters did not change.
    EXPECT_EQ(calls, 2);

    // Return sent to a slider still reaches the sheet and commits the finished result.
    QTest::keyClick(sheet->findChild<QSlider *>(QStringLiteral("slider.feather")), Qt::Key_Return);
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits.front().first, drawable.pdf);
    EXPECT_EQ(commits.front().second, drawable.svg);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);

    // This sheet's trace is never released here; Escape closes it mid-run, and TearDown lets the
    // trace go.
    auto other = makeSheet(held.function());
    other->show();
    QTest::keyClick(other.get(), Qt::Key_Escape);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->result(), QDialog::Rejected);
    EXPECT_EQ(commits.size(), 1);
}

TEST_F(VectorizePreviewSheetTest, EveryKeyPressCountsWhileARunIsAtWork)
{
    auto sheet = makeSheet(held.function());
    sheet->show();
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; })); // the first trace is at work

    // Ten quick presses on one slider move it ten steps and merge into one more trace.
    QSlider *corner = sheet->findChild<QSlider *>(QStringLiteral("slider.cornerThreshold"));
    // Each press is applied to the slider at once; 10 steps end at 70 while the first run is still
    // held.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(corner, Qt::Key_Right);
    EXPECT_EQ(sheet->params().cornerThreshold, 70);
    EXPECT_TRUE(sheet->runs().isComputing());

    // The wheel over the focused slider counts too; over another one it does nothing.
    sheet->activateWindow();
    corner->setFocus();
    ASSERT_TRUE(spinUntil([&] { return corner->hasFocus(); }));
    QSlider *speckle = sheet->findChild<QSlider *>(QStringLiteral("slider.filterSpeckle"));
    for (QSlider *slider : {corner, speckle}) {
        const QPointF at = QRectF(slider->rect()).center();
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Marks the wheel as spontaneous, like one coming from the window system, before
        // delivering it straight to the slider.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(slider, &wheel);
    }
    EXPECT_GT(sheet->params().cornerThreshold, 70);
    // The unfocused speckle slider ignored its wheel and kept 4.
    EXPECT_EQ(sheet->params().filterSpeckle, 4);

    held.release(10);
    ASSERT_TRUE(spinUntil([&] { return !sheet->runs().isComputing() && held.calls() == 2; }));
    // Waiting a further 150 ms shows that no late trace follows the merged one.
    QTest::qWait(150);
    EXPECT_EQ(held.calls(), 2);
}

TEST_F(VectorizePreviewSheetTest, ASheetClosedMidTraceAddsNothing)
{
    NooklyModel model;
    ControlPanelState panelState;
    // Setting a vectorize source makes the view open a preview sheet, which the test then finds
    // through `currentSheet()`.
    ControlWindowView view(model, panelState, ControlWindowView::Services{});
    const IconCandidate source = test::bitmapCandidate(QStringLiteral("source"));
    model.setCandidates({source});
    panelState.setVectorizeSource(source);
    ASSERT_TRUE(spinUntil([&] { return view.currentSheet() != nullptr; }));
    auto *sheet = qobject_cast<VectorizePreviewSheet *>(view.currentSheet());
    ASSERT_NE(sheet, nullptr);
    // Generation 1 means the first run has started, so the cancel lands mid-trace.
    ASSERT_TRUE(spinUntil([&] { return sheet->runs().generation() == 1; })); // tracing now
    sheet->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    ASSERT_TRUE(spinUntil([&] { return view.currentSheet() == nullptr && !panelState.vectorizeSource(); }));
    // After the pool drains and queued events run, a late result still must not add a candidate.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.candidates().size(), 1);
}

TEST_F(VectorizePreviewSheetTest, CommittingARealTraceAddsOneVectorisedCandidateAfterItsSource)
{
    NooklyModel model;
    ControlPanelState panelState;
    // Default services give the sheet a real trace, so `commitResult` has real bytes to add.
    ControlWindowView view(model, panelState, ControlWindowView::Services{});
    const IconCandidate source = test::bitmapCandidate(QStringLiteral("source"));
    const IconCandidate other = test::bitmapCandidate(QStringLiteral("other"));
    model.setCandidates({source, other});
    panelState.setVectorizeSource(source);
    ASSERT_TRUE(spinUntil([&] { return view.currentSheet() != nullptr; }));
    auto *sheet = qobject_cast<VectorizePreviewSheet *>(view.currentSheet());
    ASSERT_TRUE(
        spinUntil([&] { return sheet->runs().result().has_value() && !sheet->runs().isComputing(); }));
    sheet->commitResult();
    ASSERT_TRUE(spinUntil([&] { return view.currentSheet() == nullptr; }));
    ASSERT_EQ(model.candidates().size(), 3);
    // The new candidate sits right after its source and before "other", shares its `sourceID`,
    // takes the focus, and closing clears the vectorize source.
    const IconCandidate &added = model.candidates().at(1);
    EXPECT_EQ(added.derivation, Derivation::vectorized);
    EXPECT_EQ(added.sourceID, source.sourceID);
    EXPECT_EQ(model.focusedID(), added.id);
    EXPECT_FALSE(panelState.vectorizeSource().has_value());
}

} // namespace
} // namespace nookly
