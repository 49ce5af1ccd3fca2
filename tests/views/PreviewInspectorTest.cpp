/*
 * Tests the inspector's size-formatting helpers and the preview inspector itself: its point-size
 * slider and preset buttons, its toggles, its contents with and without a focused icon, how the
 * mouse wheel is shared between the slider and the scrolling column, and its fixed width inside
 * the control window. The fixture clears preferences through a member built before the model and
 * inspector, so both start from default settings. setPointSize goes through model.setSettings and
 * then lets events settle. storedPointSize reads the saved preview settings back, giving nullopt
 * when nothing is stored or the JSON does not parse.
 */
#include "views/PreviewInspector.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/Preferences.h"
#include "platform/Saturating.h"
#include "shell/ControlWindowView.h"
#include "support/ModelLoading.h"
#include "support/TestEnvironment.h"
#include "tests/views/LibraryTestSupport.h"
#include "views/InspectorValues.h"
#include "widgets/ProminentButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nookly {
namespace {

using test::settle;

// Only the id, url and natural pixel size are set; every other field keeps its default.
IconCandidate bitmapOf(QSizeF pixels)
{
    IconCandidate c;
    c.id = QUuid::createUuid();
    c.url = QUrl::fromLocalFile(QStringLiteral("/icons/wide.png"));
    c.naturalPixelSize = pixels;
    return c;
}

TEST(InspectorValues, ActualSizeLine)
{
    struct Case {
        QSizeF pixels;
        const char *line;
    };
    // At 22 pt high: 64 × 64 stays 22 × 22. For 200 × 50 the ratio is 4, which would make it 88 pt
    // wide, so it is capped and narrowed. For 35 × 20 the width is 22 × 35 / 20 = 38.5, exactly
    // the cap.
    const Case cases[] = {
        {{64, 64}, "实际约 22 × 22 pt"},
        {{200, 50}, "宽图已按比例缩放 · 实际约 39 × 10 pt"}, // capped to 38.5 × 9.625
        {{35, 20}, "实际约 39 × 22 pt"},                     // exactly at the cap: not narrowed
    };
    for (const Case &c : cases)
        EXPECT_EQ(actualSizeText(bitmapOf(c.pixels), 22), QString::fromUtf8(c.line));
}

TEST(InspectorValues, StoredSizesSaturateForDisplay)
{
    // pointSizeText truncates (22.9 gives 22) and maps NaN to 0. saturatingTruncate clamps ±1e300
    // and infinity to the qint64 limits. saturatingRound rounds halves away from zero: 38.5 gives
    // 39 and -2.5 gives -3.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    EXPECT_EQ(pointSizeText(22.9), QStringLiteral("22 pt"));
    EXPECT_EQ(pointSizeText(40), QStringLiteral("40 pt"));
    EXPECT_EQ(pointSizeText(std::nan("")), QStringLiteral("0 pt"));
    EXPECT_EQ(saturatingTruncate(1e300), max);
    EXPECT_EQ(saturatingTruncate(-1e300), min);
    EXPECT_EQ(saturatingTruncate(std::numeric_limits<double>::infinity()), max);
    EXPECT_EQ(saturatingRound(38.5), 39);
    EXPECT_EQ(saturatingRound(-2.5), -3);
    EXPECT_EQ(saturatingRound(std::nan("")), 0);
    // A huge size still gives a line, never a failure.
    EXPECT_FALSE(actualSizeText(bitmapOf({64, 64}), 1e300).isEmpty());
}

class PreviewInspectorTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        inspector.resize(300, 800);
        inspector.show();
        settle();
    }

    void setPointSize(double size)
    {
        PreviewSettings settings = model.settings();
        settings.pointSize = size;
        model.setSettings(settings);
        settle();
    }
    template <typename T> T *child(const char *name) const
    {
        return inspector.findChild<T *>(QLatin1String(name));
    }
    bool shown(const char *name) const { return child<QWidget>(name)->isVisibleTo(&inspector); }
    // Reads the preference directly, so it shows what was written, not the model's in-memory copy.
    std::optional<double> storedPointSize() const
    {
        const std::optional<QByteArray> bytes = prefs::data(prefs::previewSettings);
        if (!bytes)
            return std::nullopt;
        const std::optional<PreviewSettings> settings = PreviewSettings::fromJson(*bytes);
        return settings ? std::optional<double>(settings->pointSize) : std::nullopt;
    }
    // Lists, in preset order, each preset whose button is drawn as prominent.
    QList<double> prominentPresets() const
    {
        QList<double> result;
        for (int i = 0; i < int(PreviewInspector::pointSizePresets.size()); ++i)
            if (isProminent(inspector.presetButton(i)))
                result.append(PreviewInspector::pointSizePresets[i]);
        return result;
    }

    // Each test starts from the default settings, whatever an earlier one saved.
    struct ClearedPreferences {
        // Runs before the model and inspector are constructed, because it is declared ahead of
        // them.
        ClearedPreferences() { test::clearPreferences(); }
    } cleared;
    QTemporaryDir dir;
    NooklyModel model;
    ControlPanelState panelState;
    PreviewInspector inspector{model, panelState};
};

// A click on a switch's own box.
void toggle(QCheckBox *box)
{
    // Clicks 8 px from the left edge at half height.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

TEST_F(PreviewInspectorTest, ShowingAStoredSizeNeverWritesIt)
{
    // Each stored value is shown through pointSizeText while the model keeps it exactly. refresh()
    // must not write back a rounded value.
    for (double stored : {22.9, 40.0, 3.0}) {
        setPointSize(stored);
        inspector.refresh();
        EXPECT_EQ(model.settings().pointSize, stored);
        EXPECT_EQ(child<QLabel>("pointSizeValue")->text(), pointSizeText(stored));
    }
    // After the last case (3), the slider sits at 8. A stored 22.9 puts it at 23, so the slider
    // clamps and rounds while the model keeps the stored value.
    EXPECT_EQ(inspector.slider()->value(), 8);
    setPointSize(22.9);
    EXPECT_EQ(inspector.slider()->value(), 23);
    // 22.9 lies more than 0.01 from every preset, so no preset button is prominent.
    EXPECT_TRUE(prominentPresets().isEmpty());
}

TEST_F(PreviewInspectorTest, EverySliderStepIsWrittenAndSaved)
{
    // With no stored settings, storedPointSize starts at nullopt and the default 22 is the
    // prominent preset.
    prefs::remove(prefs::previewSettings);
    EXPECT_EQ(prominentPresets(), QList<double>{22});
    inspector.slider()->setFocus();
    QTest::keyClick(inspector.slider(), Qt::Key_Right);
    // Each arrow-key step writes to the model and to the preference at once. The preset highlight
    // updates only after events settle.
    EXPECT_EQ(model.settings().pointSize, 23);
    EXPECT_EQ(storedPointSize(), 23);
    QTest::keyClick(inspector.slider(), Qt::Key_Right);
    EXPECT_EQ(storedPointSize(), 24);
    settle();
    EXPECT_EQ(prominentPresets(), QList<double>{24});
    EXPECT_EQ(child<QLabel>("pointSizeValue")->text(), QStringLiteral("24 pt"));

    // A preset writes its size; one within 0.01 of the size shows as current.
    QTest::mouseClick(inspector.presetButton(0), Qt::LeftButton);
    EXPECT_EQ(storedPointSize(), 16);
    settle();
    EXPECT_EQ(prominentPresets(), QList<double>{16});
    // 18.005 is within 0.01 of 18, so the 18 preset is prominent. 23 is not a preset, so no button
    // is.
    setPointSize(18.005);
    EXPECT_EQ(prominentPresets(), QList<double>{18});
    setPointSize(23);
    EXPECT_TRUE(prominentPresets().isEmpty());
}

TEST_F(PreviewInspectorTest, TogglesWriteTheirFieldAndSwapTheTemplateHelp)
{
    auto *templateToggle = child<QCheckBox>("templateToggle");
    EXPECT_EQ(templateToggle->toolTip(), QStringLiteral("单色显示，自动适配浅色与深色菜单栏"));
    // The template switch starts on. One click turns isTemplate off, and after settling its
    // tooltip switches to the other help text.
    toggle(templateToggle);
    EXPECT_FALSE(model.settings().isTemplate);
    settle();
    EXPECT_EQ(templateToggle->toolTip(), QStringLiteral("保留原始颜色，不随菜单栏变色"));

    toggle(child<QCheckBox>("bracketToggle"));
    EXPECT_FALSE(model.settings().showGroupBracket);
    // After both toggles, the stored JSON decodes to exactly the model's settings.
    const std::optional<QByteArray> stored = prefs::data(prefs::previewSettings);
    ASSERT_TRUE(stored);
    EXPECT_EQ(PreviewSettings::fromJson(*stored), model.settings());
}

TEST_F(PreviewInspectorTest, WithoutAFocusedIcon)
{
    // With no focus the actual-size line is empty but keeps a height of 32.
    EXPECT_EQ(child<QLabel>("actualSizeLine")->text(), QString());
    EXPECT_EQ(child<QLabel>("actualSizeLine")->height(), 32);
    EXPECT_TRUE(shown("conversionNoSource"));
    EXPECT_FALSE(shown("inspectorVectorize"));
    EXPECT_TRUE(shown("fileNoFocus"));
    EXPECT_FALSE(child<QPushButton>("inspectorExportFocused")->isEnabled());
    auto *batch = child<QPushButton>("inspectorExportBatch");
    EXPECT_FALSE(batch->isEnabled());
    // The batch button counts the library's candidates, here 0, and is disabled.
    EXPECT_EQ(batch->text(), QStringLiteral("批量导出（0）…"));
}

TEST_F(PreviewInspectorTest, AFocusedBitmapAndAFocusedVector)
{
    // Focuses the 64 × 64 PNG. At the default 22 pt it reads 22 × 22. fact2 carries its pixel
    // size, and fact5's tooltip carries the full path.
    test::addAndWait(model, {test::iconFile(dir, QStringLiteral("square.png"), QSize(64, 64)),
                             test::iconFile(dir, QStringLiteral("shape.svg"))});
    model.focus(model.candidates().at(0).id);
    settle();
    EXPECT_EQ(child<QLabel>("actualSizeLine")->text(), QStringLiteral("实际约 22 × 22 pt"));
    EXPECT_TRUE(shown("inspectorVectorize"));
    EXPECT_TRUE(shown("fact2"));
    EXPECT_TRUE(child<QWidget>("fact2")->findChildren<QLabel *>().last()->text().contains(
        QStringLiteral("64 × 64 px")));
    EXPECT_EQ(child<QWidget>("fact5")->toolTip(), dir.filePath(QStringLiteral("square.png")));
    EXPECT_EQ(child<QPushButton>("inspectorExportBatch")->text(), QStringLiteral("批量导出（2）…"));

    // These buttons only record their request in panelState: the vectorize source, the export
    // candidate and the batch flag.
    QTest::mouseClick(child<QPushButton>("inspectorVectorize"), Qt::LeftButton);
    EXPECT_EQ(panelState.vectorizeSource()->id, model.candidates().at(0).id);
    QTest::mouseClick(child<QPushButton>("inspectorExportFocused"), Qt::LeftButton);
    EXPECT_EQ(panelState.exportCandidate()->id, model.candidates().at(0).id);
    QTest::mouseClick(child<QPushButton>("inspectorExportBatch"), Qt::LeftButton);
    EXPECT_TRUE(panelState.showBatch());

    // Focusing the SVG swaps the vectorize button for the already-vector note and hides the
    // pixel-size fact.
    model.focus(model.candidates().at(1).id);
    settle();
    EXPECT_TRUE(shown("conversionAlreadyVector"));
    EXPECT_FALSE(shown("inspectorVectorize"));
    EXPECT_FALSE(shown("fact2"));
}

TEST_F(PreviewInspectorTest, TheWheelScrollsTheColumnOverTheSliderUntilTheSliderHasTheFocus)
{
    // Low enough that the column scrolls, with the slider under the pointer.
    inspector.resize(300, 240);
    settle();
    auto *scroll = child<QScrollArea>("inspectorScroll");
    // Fails early if the column does not scroll, since the wheel checks below rely on it.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QSlider *slider = inspector.slider();
    const auto wheelDown = [slider] {
        const QPointF at = QRectF(slider->rect()).center();
        // An angle delta of -120 is one wheel notch down.
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the window system: Qt hands only those on to the parents of a widget that leaves them.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(slider, &wheel); // sendEvent() would make it synthetic again
    };

    // Without focus the slider passes the wheel on. The size stays 22, nothing is stored, and the
    // column scrolls.
    slider->clearFocus();
    wheelDown();
    settle();
    EXPECT_EQ(model.settings().pointSize, 22);
    EXPECT_EQ(storedPointSize(), std::nullopt);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);

    // Chosen with the keyboard focus, the slider takes the wheel as its own.
    inspector.activateWindow();
    slider->setFocus();
    settle();
    ASSERT_TRUE(slider->hasFocus());
    // With focus, the wheel changes the size and the column's scroll position stays where it was.
    const int scrolled = scroll->verticalScrollBar()->value();
    wheelDown();
    settle();
    EXPECT_NE(model.settings().pointSize, 22);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
}

TEST(PreviewInspectorColumn, StaysThreeHundredWideAtEveryWindowSize)
{
    NooklyModel model;
    ControlPanelState panelState;
    ControlWindowView view(model, panelState, {});
    view.show();
    // At each of three window widths, the inspector must equal columnWidth, whatever room the
    // window has.
    for (int width : {1020, 1400, 1900}) {
        view.resize(width, 700);
        settle();
        EXPECT_EQ(view.findChild<PreviewInspector *>()->width(), PreviewInspector::columnWidth) << width;
    }
}

} // namespace
} // namespace nookly
