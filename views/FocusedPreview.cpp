/*
 * Builds the focused-icon workspace and feeds it one candidate at a time. The header has a live
 * status line and, for the light and the dark scheme, a row holding a label, a single-icon mock
 * bar and a comparison mock bar; after each showCandidate call only one of the two bars in a row
 * is visible. Below it, the inspection area holds the zoomed preview and its zoom picker. The zoom
 * starts from the stored preference, and every pick is written back.
 */
#include "views/FocusedPreview.h"

#include "library/StatusBarImage.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "views/LiveMenuBarStatus.h"
#include "widgets/Divider.h"
#include "widgets/MenuBarCompareMock.h"
#include "widgets/MenuBarMock.h"
#include "widgets/MenuBarStrip.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"
#include "widgets/ZoomedPreview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr int kPadding = 16;
constexpr int kRowLabelWidth = 44;
// The zoom used when no preference is stored; it matches the middle picker segment.
constexpr double kDefaultZoom = 8;

} // namespace

FocusedPreview::FocusedPreview(QWidget *parent)
    : QWidget(parent), zoom_(prefs::number(prefs::pixelInspectionZoom).value_or(kDefaultZoom))
{
    setObjectName(QStringLiteral("focusedState"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(new Divider);
    layout->addWidget(makeInspection(), 1);
    applyColors();
}

QWidget *FocusedPreview::makeHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("previewHeader"));
    // The fixed height means that swapping the single and compare bars never moves the inspection
    // area below.
    header->setFixedHeight(headerHeight);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(14);

    status_ = new LiveMenuBarStatus;
    layout->addWidget(status_);

    auto *rows = new QVBoxLayout;
    rows->setSpacing(10);
    // rows_[0] is the light scheme and rows_[1] the dark one; showCandidate and applyColors treat
    // both the same way.
    rows_[0] = makeRow(ColorScheme::light, header);
    rows_[1] = makeRow(ColorScheme::dark, header);
    for (const AppearanceRow &row : rows_) {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(row.label);
        // The single and compare bars share the line with equal stretch; only one is visible at a
        // time, so the visible one takes the width.
        line->addWidget(row.single, 1);
        line->addWidget(row.compare, 1);
        rows->addLayout(line);
    }
    layout->addLayout(rows);
    // Content keeps to the top; what does not fit the fixed height is cut off by the header.
    layout->addStretch(1);
    return header;
}

FocusedPreview::AppearanceRow FocusedPreview::makeRow(ColorScheme scheme, QWidget *parent)
{
    const bool light = scheme == ColorScheme::light;
    AppearanceRow row;
    row.label = new QLabel(
        light ? formatKey("appearance.light", "浅色", {}) : formatKey("appearance.dark", "深色", {}), parent);
    // The label is given the mock bar's height so its text lines up with the bar beside it.
    row.label->setFixedWidth(kRowLabelWidth);
    row.label->setFixedHeight(kMockBarHeight);
    // Both bars start with an empty candidate and default settings, and the compare bar starts
    // hidden, so until showCandidate runs each row shows an empty single bar.
    row.single = new MenuBarMock(IconCandidate{}, PreviewSettings{}, scheme, false, parent);
    row.compare = new MenuBarCompareMock({}, PreviewSettings{}, scheme, false, parent);
    const QString name = light ? QStringLiteral("light") : QStringLiteral("dark");
    // The object names tell the four bars apart, for example "mock.light" and "compareMock.dark".
    row.single->setObjectName(QStringLiteral("mock.%1").arg(name));
    row.compare->setObjectName(QStringLiteral("compareMock.%1").arg(name));
    row.compare->hide();
    return row;
}

QWidget *FocusedPreview::makeInspection()
{
    auto *inspection = new QWidget;
    inspection->setObjectName(QStringLiteral("pixelInspection"));
    inspection->setAccessibleName(text("像素检视"));
    inspection->setAccessibleDescription(text("显示放大后的菜单栏像素"));
    auto *layout = new QVBoxLayout(inspection);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(10);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    toolLabel_ = new QLabel(text("像素检视"));
    toolGlyph_ = new QLabel;
    auto *toolTitle = new QHBoxLayout;
    toolTitle->setSpacing(4);
    toolTitle->addWidget(toolGlyph_);
    toolTitle->addWidget(toolLabel_);
    tools->addLayout(toolTitle);
    tools->addStretch(1);
    tools->addSpacing(8);
    zoomPicker_ = new SegmentedPicker;
    zoomPicker_->setObjectName(QStringLiteral("zoomPicker"));
    zoomPicker_->setAccessibleName(text("像素检视倍率"));
    zoomPicker_->setToolTip(text("像素检视倍率"));
    // The segment titles are figures, the same in every language.
    zoomPicker_->addSegment(QStringLiteral("4×"), 4.0);
    zoomPicker_->addSegment(QStringLiteral("8×"), 8.0);
    zoomPicker_->addSegment(QStringLiteral("16×"), 16.0);
    // Selects the segment matching the stored zoom before any signal is connected.
    zoomPicker_->setCurrentValue(zoom_);
    zoomPicker_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // On activation the segment's stored value is read back as a double and passed to chooseZoom.
    connect(zoomPicker_, &SegmentedPicker::activated, this,
            [this](int index) { chooseZoom(zoomPicker_->value(index).toDouble()); });
    tools->addWidget(zoomPicker_);
    layout->addLayout(tools);

    zoomed_ = new ZoomedPreview(IconCandidate{}, PreviewSettings{}, zoom_);
    zoomed_->setObjectName(QStringLiteral("zoomedPreview"));
    zoomed_->setCornerRadius(6);
    layout->addWidget(zoomed_, 1);
    return inspection;
}

void FocusedPreview::chooseZoom(double zoom)
{
    zoom_ = zoom;
    // Stored at once, so the next FocusedPreview created starts at this zoom.
    prefs::setNumber(prefs::pixelInspectionZoom, zoom);
    zoomed_->setZoom(zoom);
}

void FocusedPreview::showCandidate(const IconCandidate &focused, const QList<IconCandidate> &checked,
                                   const PreviewSettings &settings)
{
    // The status line gets the number of checked icons along with the focused one.
    status_->setStatus(focused, settings, checked.size());
    // Compare mode needs two or more checked icons. With one or none, the single bar shows the
    // focused icon and shown stays empty. Otherwise the compare bars get shownBarCandidates of the
    // checked list and settings.maxBarItems.
    const bool compare = checked.size() > 1;
    const QList<IconCandidate> shown =
        compare ? shownBarCandidates(checked, settings.maxBarItems) : QList<IconCandidate>{};
    for (const AppearanceRow &row : rows_) {
        row.single->setVisible(!compare);
        row.compare->setVisible(compare);
        // Only the visible bar is updated; the hidden one keeps its last content until a later
        // call shows it.
        if (compare) {
            row.compare->setCandidates(shown);
            row.compare->setSettings(settings);
        } else {
            row.single->setCandidate(focused);
            row.single->setSettings(settings);
        }
    }
    // The zoomed preview always follows the focused icon, in both modes.
    zoomed_->setCandidate(focused);
    zoomed_->setSettings(settings);
}

void FocusedPreview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

void FocusedPreview::applyColors()
{
    const QColor secondary = Palette::of(palette()).secondary;
    for (const AppearanceRow &row : rows_)
        applyTextStyle(row.label, TextStyle::caption, secondary);
    applyTextStyle(toolLabel_, TextStyle::caption, secondary);
    // The glyph is rendered in the secondary colour at the widget's pixel ratio, so it matches the
    // caption beside it on every screen.
    toolGlyph_->setPixmap(symbolPixmap(Symbol::plusMagnifier, 10, secondary, devicePixelRatioF()));
}

} // namespace nookly
