/*
 * Builds the parameter panel's rows and ties each control to one field of the shared parameters.
 * Each slider row keeps a getter/setter pair made from a pointer to member, so one code path
 * serves both integer and floating fields. A slider position is the value times sliderScale. A
 * move writes the field through the setter, then reads it back to redraw the slider and its value
 * text; a trace is asked for only when the edit ends. refresh rewrites every control from the
 * parameters with signals blocked, so showing a reset never traces by itself.
 */
#include "vectorize/ui/VectorizeParameterPanel.h"

#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/ParamInfo.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/TextStyle.h"
#include "widgets/WheelWithFocus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace nookly {

namespace {

constexpr int headerWidth = 200;
constexpr int valueWidth = 44;
constexpr int pickerWidth = 320;

// Integer fields take the slider's value truncated toward zero (7.9 gives 7, −2.7 gives −2).
std::int64_t truncated(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

using Getter = std::function<double(const VectorizerParams &)>;
using Setter = std::function<void(VectorizerParams &, double)>;

// The getter widens the integer to double and the setter truncates, so a drag to 4.37 stores 4.
std::pair<Getter, Setter> integerField(std::int64_t VectorizerParams::*field)
{
    return {[field](const VectorizerParams &p) { return double(p.*field); },
            [field](VectorizerParams &p, double v) { p.*field = truncated(v); }};
}

// Continuous fields keep the slider's value as given, in hundredths.
std::pair<Getter, Setter> realField(double VectorizerParams::*field)
{
    return {[field](const VectorizerParams &p) { return p.*field; },
            [field](VectorizerParams &p, double v) { p.*field = v; }};
}

} // namespace

// Examples: (4.0, 1, false) gives "4.0"; (-3, 0, true) gives "-3"; and 0 with a sign gives "+0".
QString VectorizeParameterPanel::valueText(double value, int decimals, bool sign)
{
    // QString::asprintf formats in the C locale, so the separator is always a full stop.
    return QString::asprintf(sign ? "%+.*f" : "%.*f", decimals, value);
}

VectorizeParameterPanel::VectorizeParameterPanel(VectorizerParams &params, std::function<void()> startTrace,
                                                 QWidget *parent)
    : QWidget(parent), params_(params), startTrace_(std::move(startTrace)), modePicker_(new SegmentedPicker),
      binaryMode_(new QCheckBox), invert_(new QCheckBox)
{
    setObjectName(QStringLiteral("parameterPanel"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 2, 0, 0);
    rows->setSpacing(8);

    auto *modeRow = new QHBoxLayout;
    // One literal, so that it is one key of the translation file.
    modeRow->addWidget(header(
        "曲线模式",
        "• 平滑曲线：贝塞尔样条（默认，适合大多数图标）\n• 折线：多边形锐利角点（pixel art 风格）\n• 像素：逐像素方块（复古 8-bit）"));
    modePicker_->setObjectName(QStringLiteral("picker.mode"));
    for (VectorizerCurveMode mode : allCurveModes)
        modePicker_->addSegment(title(mode), rawValue(mode));
    modePicker_->setFixedWidth(pickerWidth);
    applyTextStyle(modePicker_, TextStyle::callout);
    // index is the segment's position, which matches allCurveModes because the segments were added
    // in that order above.
    connect(modePicker_, &SegmentedPicker::activated, this, [this](int index) {
        const VectorizerCurveMode chosen = allCurveModes[std::size_t(index)];
        if (chosen == params_.mode)
            return; // re-selecting the mode shown changes nothing
        params_.mode = chosen;
        startTrace_();
    });
    modeRow->addWidget(modePicker_);
    modeRow->addStretch();
    rows->addLayout(modeRow);

    // Each call appends one row to the panel's column in call order; name becomes the suffix of
    // the slider's and the value label's object names.
    const auto slider = [&](const char *label, const char *help, const char *name, double low, double high,
                            int decimals, bool sign, std::pair<Getter, Setter> field) {
        rows->addLayout(sliderRow(label, help,
                                  SliderRow{QString::fromLatin1(name), low, high, decimals, sign,
                                            std::move(field.first), std::move(field.second)}));
    };
    using P = VectorizerParams;
    // These ranges match the ones clamped() enforces, except path precision: its slider stops at
    // 12, while clamped() bounds it below only.
    slider("去斑点", "丢弃小于该值的孤立色块。过高会丢失细节。推荐 4。", "filterSpeckle", 0, 16, 0, false,
           integerField(&P::filterSpeckle));
    slider("角点阈值", "值越小越多尖角，越大越流畅。推荐 60。", "cornerThreshold", 0, 180, 0, false,
           integerField(&P::cornerThreshold));
    slider("样条拼接", "值越大段合并越多，越小越碎。推荐 45。", "spliceThreshold", 0, 180, 0, false,
           integerField(&P::spliceThreshold));
    // One decimal: keys step by 0.1, Page Up/Down by 0.5, and the value text shows one digit after
    // the point.
    slider("分段长度", "值越小越贴轮廓，但路径更多。推荐 4。", "segmentLength", 3.5, 10, 1, false,
           realField(&P::segmentLength));
    slider("颜色精度", "仅 color 模式生效。推荐 6。", "colorPrecision", 1, 8, 0, false,
           integerField(&P::colorPrecision));
    slider("路径精度", "SVG 小数位数。越低文件越小，越高越精确。推荐 8。", "pathPrecision", 0, 12, 0, false,
           integerField(&P::pathPrecision));
    slider("羽化", "追踪前轻微模糊，平滑锯齿边缘。过高丢细节。推荐 0–1。", "feather", 0, 3, 1, false,
           realField(&P::feather));
    slider("线条粗细", "追踪前加粗（正）或变细（负）笔画。推荐 0。", "thickness", -8, 8, 0, true,
           integerField(&P::thickness));

    binaryMode_->setObjectName(QStringLiteral("toggle.binaryMode"));
    invert_->setObjectName(QStringLiteral("toggle.invert"));
    rows->addLayout(toggleRow("黑白模式", "把输入当作单色二值图追踪。菜单栏模板图标应保持开启。", binaryMode_,
                              &P::binaryMode));
    rows->addLayout(
        toggleRow("反转", "追踪前反转亮度（黑↔白）。仅在源图明暗与预期相反时开启。", invert_, &P::invert));
    refresh();
}

QWidget *VectorizeParameterPanel::header(const char *label, const char *help)
{
    auto *box = new QWidget;
    box->setFixedWidth(headerWidth);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto *title = new QLabel(text(label));
    applyTextStyle(title, TextStyle::caption, Palette::of(palette()).secondary);
    layout->addWidget(title);
    layout->addWidget(new ParamInfo(text(label), text(help)));
    layout->addStretch();
    return box;
}

QLayout *VectorizeParameterPanel::sliderRow(const char *label, const char *help, SliderRow slider)
{
    auto *row = new QHBoxLayout;
    row->addWidget(header(label, help));
    // Rows are held through unique_ptr, so the reference captured by the slots below stays valid
    // when sliders_ reallocates.
    sliders_.push_back(std::make_unique<SliderRow>(std::move(slider)));
    SliderRow &r = *sliders_.back();
    r.slider = new QSlider(Qt::Horizontal);
    r.slider->setObjectName(QStringLiteral("slider.") + r.name);
    // Positions are hundredths: segment length's 3.5…10 becomes 350…1000, and thickness's −8…8
    // becomes −800…800.
    r.slider->setRange(int(std::lround(r.low * sliderScale)), int(std::lround(r.high * sliderScale)));
    // Keys step by one unit of an integer field, a tenth of a continuous one.
    r.slider->setSingleStep(r.decimals == 0 ? sliderScale : sliderScale / 10);
    // Page steps are four units for integer fields and half a unit (50 positions) for continuous
    // ones.
    r.slider->setPageStep(r.decimals == 0 ? sliderScale * 4 : sliderScale / 2);
    takeWheelOnlyWithFocus(r.slider);
    r.value = new QLabel;
    r.value->setObjectName(QStringLiteral("value.") + r.name);
    r.value->setFixedWidth(valueWidth);
    r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Qt 6.4 cannot ask a font for tabular digits; the right alignment keeps the number steady.
    applyTextStyle(r.value, TextStyle::caption);

    // During a drag, each position updates only the field and its label; the release signal below
    // starts the single trace for the whole drag.
    connect(r.slider, &QSlider::valueChanged, this, [this, &r](int position) {
        sliderMoved(r, position);
        // A key, the wheel or a click on the groove is an edit that has already ended.
        if (!r.slider->isSliderDown())
            startTrace_();
    });
    // Ends a drag with one trace, using whatever value the last valueChanged stored.
    connect(r.slider, &QSlider::sliderReleased, this, [this] { startTrace_(); });
    row->addWidget(r.slider, 1);
    row->addWidget(r.value);
    return row;
}

QLayout *VectorizeParameterPanel::toggleRow(const char *label, const char *help, QCheckBox *toggle,
                                            bool VectorizerParams::*field)
{
    auto *row = new QHBoxLayout;
    row->addWidget(header(label, help));
    toggle->setAccessibleName(text(label));
    // Comparing first means setting the box to the value it already has does not trace.
    connect(toggle, &QCheckBox::toggled, this, [this, field](bool on) {
        if (params_.*field == on)
            return;
        params_.*field = on;
        startTrace_();
    });
    row->addWidget(toggle);
    row->addStretch();
    return row;
}

void VectorizeParameterPanel::sliderMoved(SliderRow &row, int position)
{
    // Example: position 437 on the speckle slider stores 4 (4.37 truncated), and showValue then
    // moves the slider back to 400.
    row.set(params_, double(position) / sliderScale);
    showValue(row);
}

void VectorizeParameterPanel::showValue(SliderRow &row)
{
    // The slider shows the field as stored: an integer field snaps to what it keeps.
    const double value = row.get(params_);
    {
        // Blocked so that snapping the slider to the stored value does not re-enter sliderMoved or
        // start another trace.
        const QSignalBlocker blocker(row.slider);
        row.slider->setValue(int(std::lround(value * sliderScale)));
    }
    // The text reads the slider's position, which QSlider keeps within its range: a stored
    // thickness of 12 shows as "+8".
    row.value->setText(valueText(double(row.slider->value()) / sliderScale, row.decimals, row.sign));
}

void VectorizeParameterPanel::refresh()
{
    {
        // Each control is set under a blocker, so refresh never reaches startTrace_.
        const QSignalBlocker blocker(modePicker_);
        modePicker_->setCurrentValue(rawValue(params_.mode));
    }
    {
        const QSignalBlocker blocker(binaryMode_);
        binaryMode_->setChecked(params_.binaryMode);
    }
    {
        const QSignalBlocker blocker(invert_);
        invert_->setChecked(params_.invert);
    }
    for (const auto &row : sliders_)
        showValue(*row);
}

} // namespace nookly
