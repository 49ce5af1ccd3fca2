/*
 * Tests VectorizeParameterPanel, which edits the VectorizerParams it is given and runs a callback
 * for each finished edit. Widgets are found by object name with the prefixes "slider.", "value.",
 * "picker.mode" and "toggle.", and sliders work in hundredths of the value. The tests check the
 * default labels, truncation to whole numbers, a full stop in any locale, that only the end of an
 * edit traces, and that refresh shows values without writing or tracing.
 */
#include "vectorize/ui/VectorizeParameterPanel.h"

#include "widgets/ParamInfo.h"
#include "widgets/SegmentedPicker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace nookly {
namespace {

class VectorizeParameterPanelTest : public ::testing::Test {
  protected:
    QSlider *slider(const char *name) const
    {
        // Returns null when no child has that name.
        return panel.findChild<QSlider *>(QStringLiteral("slider.") + name);
    }
    QString value(const char *name) const
    {
        // The label is used without a null check, so an unknown name crashes the test.
        return panel.findChild<QLabel *>(QStringLiteral("value.") + name)->text();
    }
    // A drag: pressed, moved through `positions` (in the slider's hundredths), released.
    void drag(const char *name, std::initializer_list<int> positions)
    {
        QSlider *s = slider(name);
        s->setSliderDown(true);
        for (int p : positions)
            s->setSliderPosition(p);
        s->setSliderDown(false);
    }
    QAbstractButton *modeSegment(int index) const
    {
        return panel.findChild<SegmentedPicker *>(QStringLiteral("picker.mode"))
            ->findChild<QAbstractButton *>(QStringLiteral("segment%1").arg(index));
    }

    VectorizerParams params;
    int traces = 0;
    // Declared after params and traces so both exist when the panel is built. Each finished edit
    // adds one to traces.
    VectorizeParameterPanel panel{params, [this] { ++traces; }};
};

// Integer fields show plainly, segment length and feather show one decimal, and thickness shows a
// sign even at 0.
TEST_F(VectorizeParameterPanelTest, ShowsTheDefaults)
{
    const std::pair<const char *, const char *> texts[] = {
        {"filterSpeckle", "4"},   {"cornerThreshold", "60"}, {"spliceThreshold", "45"},
        {"segmentLength", "4.0"}, {"colorPrecision", "6"},   {"pathPrecision", "8"},
        {"feather", "0.0"},       {"thickness", "+0"}};
    for (const auto &[name, text] : texts)
        EXPECT_EQ(value(name), QString::fromLatin1(text)) << name;
    EXPECT_TRUE(modeSegment(0)->isChecked());
    EXPECT_EQ(modeSegment(0)->text(), QStringLiteral("平滑曲线"));
    EXPECT_TRUE(panel.findChild<QCheckBox *>(QStringLiteral("toggle.binaryMode"))->isChecked());
    EXPECT_FALSE(panel.findChild<QCheckBox *>(QStringLiteral("toggle.invert"))->isChecked());
    EXPECT_EQ(panel.findChildren<ParamInfo *>().size(), 11);
    EXPECT_EQ(traces, 0);
}

TEST_F(VectorizeParameterPanelTest, SlidersStoreTruncatedIntegersAndWriteAFullStop)
{
    // The German locale would normally write a decimal comma; the labels must still use a full
    // stop.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char *name;
        int position;
        const char *text;
    };
    // Positions are in hundredths. 790 is 7.90, stored as 7. −270 is −2.70, truncated toward zero
    // to −2. 427 is stored as 4.27 but shown as 4.3.
    const Case cases[] = {{"filterSpeckle", 790, "7"},
                          {"thickness", -270, "-2"},
                          {"thickness", 300, "+3"},
                          {"segmentLength", 427, "4.3"},
                          {"feather", 150, "1.5"}};
    for (const Case &c : cases) {
        drag(c.name, {c.position});
        EXPECT_EQ(value(c.name), QString::fromLatin1(c.text)) << c.name;
    }
    // Resets the default locale so later tests format as usual.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(params.filterSpeckle, 7);
    // Thickness was dragged twice; the last drag, to 300, leaves 3.
    EXPECT_EQ(params.thickness, 3);
    EXPECT_DOUBLE_EQ(params.segmentLength, 4.27);
    EXPECT_DOUBLE_EQ(params.feather, 1.5);
    // In hundredths, a maximum of 1200 means 12 and a minimum of 100 means 1.
    EXPECT_EQ(slider("pathPrecision")->maximum(), 1200);
    EXPECT_EQ(slider("colorPrecision")->minimum(), 100);
}

TEST_F(VectorizeParameterPanelTest, OnlyTheEndOfAnEditTraces)
{
    QSlider *speckle = slider("filterSpeckle");
    speckle->setSliderDown(true);
    speckle->setSliderPosition(1000);
    speckle->setSliderPosition(400);
    EXPECT_EQ(traces, 0); // moving alone never traces
    speckle->setSliderDown(false);
    // Position 400 is 4, the default, yet the release still traces once.
    EXPECT_EQ(traces, 1); // released where it began: still one trace
    EXPECT_EQ(params.filterSpeckle, 4);

    // A key press is a whole edit: Right steps by one unit, from 4 to 5, and traces.
    QTest::keyClick(speckle, Qt::Key_Right);
    EXPECT_EQ(traces, 2);
    EXPECT_EQ(params.filterSpeckle, 5);
}

TEST_F(VectorizeParameterPanelTest, ModeAndFlagsTraceOnlyWhenTheyChange)
{
    // The first click checks segment 1 and traces; clicking the already checked segment leaves the
    // trace count unchanged.
    modeSegment(1)->click();
    EXPECT_EQ(params.mode, VectorizerCurveMode::polygon);
    EXPECT_EQ(traces, 1);
    modeSegment(1)->click();
    EXPECT_EQ(traces, 1);

    auto *binary = panel.findChild<QCheckBox *>(QStringLiteral("toggle.binaryMode"));
    // Each click on the checkbox changes it and traces, so two clicks make 3 traces and end back
    // on true.
    binary->click();
    binary->click();
    EXPECT_EQ(traces, 3);
    EXPECT_TRUE(params.binaryMode);

    // Showing values (after a reset) writes and traces nothing.
    params = VectorizerParams();
    params.invert = true;
    panel.refresh();
    EXPECT_TRUE(panel.findChild<QCheckBox *>(QStringLiteral("toggle.invert"))->isChecked());
    EXPECT_TRUE(modeSegment(0)->isChecked());
    EXPECT_EQ(traces, 3);
}

} // namespace
} // namespace nookly
