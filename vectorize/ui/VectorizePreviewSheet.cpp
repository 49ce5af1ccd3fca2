/*
 * A dialog that previews the trace of one icon candidate and commits the result. It owns the
 * parameters that the panel edits in place; each edit calls startTrace, which hands the
 * candidate's image and those parameters to TraceRuns. The changed signal of TraceRuns drives
 * showState, which copies the computing state, the error and the result into the busy overlay, the
 * footer, the commit button and the preview. The first trace waits for the first show, and a
 * commit needs a result with no run at work.
 */
#include "vectorize/ui/VectorizePreviewSheet.h"

#include "platform/Palette.h"
#include "platform/Text.h"
#include "vectorize/TraceBridge.h"
#include "vectorize/ui/VectorizeParameterPanel.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ProminentButton.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Spinner.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr int viewPickerWidth = 400;

} // namespace

VectorizePreviewSheet::VectorizePreviewSheet(const IconCandidate &source, CommitAction onCommit,
                                             QWidget *parent)
    : VectorizePreviewSheet(source, std::move(onCommit), TraceRuns::TraceFunction(), parent)
{
}

VectorizePreviewSheet::VectorizePreviewSheet(const IconCandidate &source, CommitAction onCommit,
                                             TraceRuns::TraceFunction trace, QWidget *parent)
    : QDialog(parent), source_(source), onCommit_(std::move(onCommit)),
      runs_(trace ? new TraceRuns(std::move(trace), this) : new TraceRuns(this)),
      preview_(new VectorizePreviewBox)
{
    setObjectName(QStringLiteral("vectorizePreviewSheet"));
    setWindowTitle(text("矢量化预览 · ombrel"));
    setFixedSize(fixedSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(makeHeader());
    layout->addWidget(preview_, 1);
    layout->addWidget(makePanelWithOverlay());
    layout->addWidget(makeFooter());

    connect(runs_, &TraceRuns::changed, this, &VectorizePreviewSheet::showState);
    // Called once here so the controls match the idle runs before any trace starts.
    showState();
}

QString VectorizePreviewSheet::title(ViewMode mode)
{
    switch (mode) {
    case ViewMode::original:
        return text("原始位图");
    case ViewMode::vector:
        return text("矢量结果");
    case ViewMode::overlay:
        return text("叠加比较");
    }
    return {};
}

QWidget *VectorizePreviewSheet::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(text("矢量化预览 · ombrel"));
    applyTextStyle(title, TextStyle::headline);
    // A long file name is shortened in the middle, and never pushes the view picker out of the
    // sheet.
    auto *sourceLine = new ElidedLabel(formatKey("vectorize.source.format", "源：%@（%@）",
                                                 {source_.displayName, displayLabel(source_.derivation)}));
    sourceLine->setObjectName(QStringLiteral("sourceLine"));
    applyTextStyle(sourceLine, TextStyle::caption, Palette::of(palette()).secondary);
    titles->addWidget(title);
    titles->addWidget(sourceLine);
    row->addLayout(titles, 1);

    viewPicker_ = new SegmentedPicker;
    viewPicker_->setObjectName(QStringLiteral("picker.viewMode"));
    // The segment values are the enum's integers, which the activated slot below reads back.
    for (ViewMode mode : {ViewMode::original, ViewMode::vector, ViewMode::overlay})
        viewPicker_->addSegment(VectorizePreviewSheet::title(mode), int(mode));
    viewPicker_->setFixedWidth(viewPickerWidth);
    viewPicker_->setCurrentValue(int(ViewMode::overlay));
    // The picker and the preview are both set to overlay explicitly, so they agree from the start.
    preview_->setMode(ViewMode::overlay);
    // Changing the view never traces.
    connect(viewPicker_, &SegmentedPicker::activated, this,
            [this] { preview_->setMode(ViewMode(viewPicker_->currentValue().toInt())); });
    row->addWidget(viewPicker_);
    return header;
}

QWidget *VectorizePreviewSheet::makePanelWithOverlay()
{
    auto *box = new QWidget;
    auto *stack = new QGridLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    // The panel keeps a reference to params_, which lives in this sheet, and it calls back into
    // startTrace.
    panel_ = new VectorizeParameterPanel(params_, [this] { startTrace(); });
    stack->addWidget(panel_, 0, 0);

    // While a run is at work the panel is covered: the overlay takes the clicks. Keys (and the
    // wheel over a focused slider) still reach the control with the keyboard focus, so every
    // press counts; each one restarts the wait before the next trace, which merges a burst.
    busyOverlay_ = new QWidget;
    busyOverlay_->setObjectName(QStringLiteral("busyOverlay"));
    busyOverlay_->setAttribute(Qt::WA_StyledBackground);
    busyOverlay_->setStyleSheet(QStringLiteral("#busyOverlay { background-color: rgba(0, 0, 0, 38); }"));
    auto *centre = new QVBoxLayout(busyOverlay_);
    centre->addWidget(new Spinner(32), 0, Qt::AlignCenter);
    // Placed in the same grid cell as the panel and added after it, so the overlay sits on top and
    // receives the clicks.
    stack->addWidget(busyOverlay_, 0, 0);
    return box;
}

QWidget *VectorizePreviewSheet::makeFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    const QColor secondary = Palette::of(palette()).secondary;
    computingStatus_ = new QWidget;
    computingStatus_->setObjectName(QStringLiteral("computingStatus"));
    auto *status = new QHBoxLayout(computingStatus_);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(6);
    status->addWidget(new Spinner(14));
    auto *computing = new QLabel(text("计算中…"));
    applyTextStyle(computing, TextStyle::caption, secondary);
    status->addWidget(computing);
    row->addWidget(computingStatus_);

    errorLabel_ = new QLabel;
    errorLabel_->setObjectName(QStringLiteral("errorText"));
    errorLabel_->setWordWrap(true);
    applyTextStyle(errorLabel_, TextStyle::callout, QColor(0xd7, 0x2c, 0x2c));
    row->addWidget(errorLabel_, 1);
    row->addStretch();

    auto *reset = new QPushButton(
        symbolIcon(Symbol::arrowCounterclockwise, palette().color(QPalette::ButtonText)), text("重置参数"));
    reset->setObjectName(QStringLiteral("resetButton"));
    applyTextStyle(reset, TextStyle::callout);
    // Reset and cancel are kept from becoming default when they take focus, so Return stays with
    // the commit button.
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &VectorizePreviewSheet::resetParameters);
    auto *cancel = new QPushButton(text("取消"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    commitButton_ = new QPushButton(text("添加矢量候选"));
    commitButton_->setObjectName(QStringLiteral("commitButton"));
    commitButton_->setDefault(true);
    connect(commitButton_, &QPushButton::clicked, this, &VectorizePreviewSheet::commitResult);
    row->addWidget(reset);
    row->addWidget(cancel);
    row->addWidget(commitButton_);
    // Once in the footer, so it takes the sheet's palette.
    setProminent(commitButton_, true);
    return footer;
}

void VectorizePreviewSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show starts a preview; hiding the sheet and showing it again does not trace
    // again.
    if (!began_) {
        began_ = true;
        beginPreview();
    }
}

void VectorizePreviewSheet::beginPreview()
{
    // The square the sheet shows is drawn like the trace canvas, at the resolution's side.
    sourceRaster_ = traceBridge::drawnOnWhite(source_.image, params_.resolution);
    preview_->setSourceRaster(sourceRaster_);
    startTrace();
}

void VectorizePreviewSheet::startTrace()
{
    runs_->startTrace(source_.image, params_);
}

void VectorizePreviewSheet::resetParameters()
{
    // Default construction gives the same values the sheet started with.
    params_ = VectorizerParams();
    // The controls are refreshed before the trace so they show the defaults; refresh itself never
    // asks for a trace.
    panel_->refresh();
    startTrace();
}

void VectorizePreviewSheet::commitResult()
{
    const std::optional<TraceResult> &result = runs_->result();
    // The condition that enables the button is checked again at the moment of commit, so a click
    // during a run or after a failure does nothing.
    if (!result || runs_->isComputing())
        return;
    // The PDF and SVG bytes are handed over before accept closes the dialog.
    onCommit_(result->pdf, result->svg);
    accept();
}

void VectorizePreviewSheet::showState()
{
    const bool computing = runs_->isComputing();
    busyOverlay_->setVisible(computing);
    computingStatus_->setVisible(computing);
    const std::optional<QString> &error = runs_->errorText();
    // An error shows only while no run is at work, so a new trace hides the previous failure until
    // it finishes.
    errorLabel_->setText(error && !computing ? *error : QString());
    errorLabel_->setVisible(error && !computing);
    commitButton_->setEnabled(runs_->result() && !computing);
    preview_->setResult(runs_->result(), computing);
}

} // namespace nookly
