/*
 * Builds the inspector column and keeps it in step with the model. Three sections sit in a scroll
 * area, and the export section is pinned below a divider. Each control writes straight to the
 * model through updateSettings or to the panel state. The model's objectWillChange only schedules
 * refresh through refresh_, so several writes in one turn cause one refresh. refresh reads the
 * settings, focus and checked set into every control, blocking the slider's and switches' signals
 * so that showing a value never writes it back.
 */
#include "views/PreviewInspector.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/Palette.h"
#include "platform/Saturating.h"
#include "platform/Text.h"
#include "views/InspectorValues.h"
#include "widgets/CandidateRowContent.h"
#include "widgets/Divider.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ProminentButton.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"
#include "widgets/WheelWithFocus.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace nookly {

namespace {

// Slider range in points; a stored size outside 8 to 36 puts the slider at the nearer end, and the
// stored size itself is left unchanged.
constexpr int sliderMinimum = 8;
constexpr int sliderMaximum = 36;
// A fixed height keeps the line's space the same whether it is empty, one line or wrapped, so the
// controls below it do not move.
constexpr int actualSizeLineHeight = 32;
constexpr int padding = 16;

// A titled section: the looked-up title above its content, leading-aligned.
QWidget *inspectorSection(const char *title, QWidget *content)
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *label = new QLabel(text(title));
    applyTextStyle(label, TextStyle::callout, QColor(), Face::semibold);
    layout->addWidget(label);
    layout->addWidget(content);
    return section;
}

// A word-wrapped caption holding the looked-up note; for the notes kept as members, applyColors
// later gives the secondary colour.
QLabel *captionNote(const char *note)
{
    auto *label = new QLabel(text(note));
    applyTextStyle(label, TextStyle::caption);
    label->setWordWrap(true);
    return label;
}

// Installs a margin-free vertical layout on owner with the given spacing; callers set their own
// margins where needed.
QVBoxLayout *stack(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// The make*Section calls create every member that applyColors and refresh dereference, so both run
// only after the layout is built. refresh then fills the controls once before any model change
// arrives.
PreviewInspector::PreviewInspector(NooklyModel &model, ControlPanelState &panelState, QWidget *parent)
    : QWidget(parent), model_(model), panelState_(panelState)
{
    setObjectName(QStringLiteral("inspectorColumn"));
    setFixedWidth(columnWidth);

    auto *scrolled = new QWidget;
    auto *sections = new QVBoxLayout(scrolled);
    sections->setContentsMargins(padding, padding, padding, padding);
    sections->setSpacing(16);
    sections->addWidget(inspectorSection("预览", makePreviewSection()));
    sections->addWidget(new Divider);
    sections->addWidget(inspectorSection("转换", makeConversionSection()));
    sections->addWidget(new Divider);
    sections->addWidget(inspectorSection("文件信息", makeFileSection()));
    sections->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inspectorScroll"));
    scroll->setWidget(scrolled);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // WORKAROUND: Qt 6.4 sizes the scroll bar's range for the scroll area's default size here, and
    // at the first show lays the viewport out by that stale range before it measures again, so
    // the first frame showed a scroll bar that vanished a moment later. Nothing is scrolled yet;
    // the first resize measures afresh.
    scroll->verticalScrollBar()->setRange(0, 0);

    auto *exportArea = new QWidget;
    auto *exportLayout = stack(exportArea, 0);
    exportLayout->setContentsMargins(padding, padding, padding, padding);
    exportLayout->addWidget(inspectorSection("导出", makeExportSection()));
    // The fixed vertical policy keeps the export area at its natural height, while the scroll
    // area, at stretch 1, takes all the spare height.
    exportArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *layout = stack(this, 0);
    layout->addWidget(scroll, 1);
    layout->addWidget(new Divider);
    layout->addWidget(exportArea);

    applyColors();
    // objectWillChange comes before the write, so refresh is only scheduled and reads the model
    // after this turn's writes are done.
    connect(&model_, &NooklyModel::objectWillChange, this, [this] { refresh_.schedule(); });
    refresh();
}

void PreviewInspector::changeEvent(QEvent *event)
{
    // A new colour scheme: the colours given to the texts and glyphs follow it.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

void PreviewInspector::applyColors()
{
    const Palette colours = Palette::of(palette());
    // The notes are recoloured whether or not they are visible, so a note shown later already
    // matches the scheme.
    for (QLabel *note : {actualSize_, noSource_, alreadyVector_, noFile_})
        applyTextStyle(note, TextStyle::caption, colours.secondary);
    for (QLabel *label : factLabels_)
        applyTextStyle(label, TextStyle::callout, colours.secondary);
    vectorize_->setIcon(symbolIcon(Symbol::wandAndStars, colours.primary));
    exportBatch_->setIcon(symbolIcon(Symbol::squareAndArrowUpOnSquare, colours.primary));
    // Prominence is applied again on each palette change; each preset's prominence again depends
    // on whether the stored size matches it.
    setProminent(exportFocused_, true);
    for (std::size_t i = 0; i < presets_.size(); ++i)
        setProminent(presets_[i], isCurrentPreset(model_.settings().pointSize, pointSizePresets[i]));
}

QWidget *PreviewInspector::makePreviewSection()
{
    auto *content = new QWidget;
    auto *layout = stack(content, 10);

    auto *heading = new QLabel(text("图标高度"));
    applyTextStyle(heading, TextStyle::callout, QColor(), Face::medium);
    heading->setToolTip(text("pt 是菜单栏中的逻辑高度，宽度由原图比例自动计算"));
    layout->addWidget(heading);

    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(8);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("pointSizeSlider"));
    slider_->setRange(sliderMinimum, sliderMaximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setTracking(true); // every step of a drag is written
    slider_->setAccessibleName(text("图标高度"));
    takeWheelOnlyWithFocus(slider_); // the column scrolls under the pointer
    // setValue also emits valueChanged, which is why refresh blocks this slider's signals; only a
    // user move reaches writePointSize.
    connect(slider_, &QSlider::valueChanged, this, &PreviewInspector::writePointSize);
    sliderRow->addWidget(slider_, 1);
    sliderValue_ = new QLabel;
    sliderValue_->setObjectName(QStringLiteral("pointSizeValue"));
    sliderValue_->setFixedWidth(44);
    sliderValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sliderRow->addWidget(sliderValue_);
    layout->addLayout(sliderRow);

    auto *presetRow = new QHBoxLayout;
    presetRow->setSpacing(6);
    for (std::size_t i = 0; i < pointSizePresets.size(); ++i) {
        const double preset = pointSizePresets[i];
        // The label truncates the preset through qint64; every preset is a whole number, so 16
        // reads "16".
        auto *button = new QPushButton(format(text("%lld"), {qint64(preset)}));
        button->setObjectName(QStringLiteral("pointSizePreset%1").arg(qint64(preset)));
        applyTextStyle(button, TextStyle::callout);
        button->setMinimumHeight(22);
        button->setMinimumWidth(0);
        // An ignored horizontal policy with stretch 1 makes the six buttons share the row equally,
        // whatever their text widths.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The preset is captured by value, so each button writes its own size; the 22 button
        // stores 22.0 exactly.
        connect(button, &QPushButton::clicked, this, [this, preset] { setPointSizePreset(preset); });
        presetRow->addWidget(button, 1);
        presets_[i] = button;
    }
    layout->addLayout(presetRow);

    actualSize_ = new QLabel;
    actualSize_->setObjectName(QStringLiteral("actualSizeLine"));
    applyTextStyle(actualSize_, TextStyle::caption);
    actualSize_->setFixedHeight(actualSizeLineHeight);
    actualSize_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    actualSize_->setWordWrap(true);
    layout->addWidget(actualSize_);

    template_ = new QCheckBox(text("模板图标"));
    template_->setObjectName(QStringLiteral("templateToggle"));
    applyTextStyle(template_, TextStyle::callout);
    // Each switch writes only its own field. refresh sets the box with signals blocked, so this
    // runs only on a user toggle.
    connect(template_, &QCheckBox::toggled, this, [this](bool on) {
        model_.updateSettings([on](PreviewSettings &settings) { settings.isTemplate = on; });
    });
    layout->addWidget(template_);

    bracket_ = new QCheckBox(text("分组括号"));
    bracket_->setObjectName(QStringLiteral("bracketToggle"));
    applyTextStyle(bracket_, TextStyle::callout);
    bracket_->setToolTip(text("在菜单栏图标组两端显示括号"));
    connect(bracket_, &QCheckBox::toggled, this, [this](bool on) {
        model_.updateSettings([on](PreviewSettings &settings) { settings.showGroupBracket = on; });
    });
    layout->addWidget(bracket_);
    return content;
}

QWidget *PreviewInspector::makeConversionSection()
{
    auto *content = new QWidget;
    auto *layout = stack(content, 8);
    noSource_ = captionNote("选择位图图标后可矢量化");
    noSource_->setObjectName(QStringLiteral("conversionNoSource"));
    layout->addWidget(noSource_);
    alreadyVector_ = captionNote("已是矢量格式");
    alreadyVector_->setObjectName(QStringLiteral("conversionAlreadyVector"));
    layout->addWidget(alreadyVector_);
    vectorize_ =
        new QPushButton(symbolIcon(Symbol::wandAndStars, Palette::of(palette()).primary), text("矢量化…"));
    vectorize_->setObjectName(QStringLiteral("inspectorVectorize"));
    applyTextStyle(vectorize_, TextStyle::callout);
    vectorize_->setToolTip(text("追踪为矢量路径，预览后添加为候选"));
    vectorize_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Does nothing when nothing is focused or the focused ID finds no candidate; otherwise hands a
    // copy of the focused candidate to the panel state as the vectorise source.
    connect(vectorize_, &QPushButton::clicked, this, [this] {
        if (model_.focusedID())
            if (const std::optional<IconCandidate> focused = model_.candidate(*model_.focusedID()))
                panelState_.setVectorizeSource(*focused);
    });
    layout->addWidget(vectorize_);
    return content;
}

QWidget *PreviewInspector::makeFileSection()
{
    auto *content = new QWidget;
    auto *layout = stack(content, 0);
    noFile_ = captionNote("未选择图标");
    noFile_->setObjectName(QStringLiteral("fileNoFocus"));
    layout->addWidget(noFile_);

    facts_ = new QWidget;
    auto *rows = stack(facts_, 6);
    // The order matters: refresh fills values in this same order and uses fixed indices, hiding
    // row 1 and giving row 4 the path tooltip. Reordering labels means changing both places.
    const char *labels[] = {"格式", "原始尺寸", "类型", "来源", "源文件"};
    for (std::size_t i = 0; i < factRows_.size(); ++i) {
        auto *row = new QWidget;
        // Object names run from fact1 to fact5, one-based.
        row->setObjectName(QStringLiteral("fact%1").arg(i + 1));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *label = new QLabel(text(labels[i]));
        applyTextStyle(label, TextStyle::callout);
        factLabels_[i] = label;
        // The label keeps its natural width while the elided value takes the rest at stretch 1, so
        // a long name shortens instead of the label.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(label, 0, Qt::AlignBaseline);
        line->addSpacing(6);
        auto *value = new ElidedLabel;
        applyTextStyle(value, TextStyle::callout);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(value, 1, Qt::AlignBaseline);
        rows->addWidget(row);
        factRows_[i] = row;
        factValues_[i] = value;
    }
    layout->addWidget(facts_);
    return content;
}

QWidget *PreviewInspector::makeExportSection()
{
    auto *content = new QWidget;
    auto *layout = stack(content, 8);
    // The glyph is white in every scheme; applyColors leaves this icon as it is and only sets
    // prominence again.
    exportFocused_ = new QPushButton(symbolIcon(Symbol::squareAndArrowUp, Qt::white), text("导出当前项…"));
    exportFocused_->setObjectName(QStringLiteral("inspectorExportFocused"));
    setProminent(exportFocused_, true);
    connect(exportFocused_, &QPushButton::clicked, this, [this] {
        if (model_.focusedID())
            if (const std::optional<IconCandidate> focused = model_.candidate(*model_.focusedID()))
                panelState_.setExportCandidate(*focused);
    });
    layout->addWidget(exportFocused_);
    exportBatch_ =
        new QPushButton(symbolIcon(Symbol::squareAndArrowUpOnSquare, Palette::of(palette()).primary), {});
    exportBatch_->setObjectName(QStringLiteral("inspectorExportBatch"));
    connect(exportBatch_, &QPushButton::clicked, this, [this] { panelState_.setShowBatch(true); });
    layout->addWidget(exportBatch_);
    return content;
}

// The slider's int is stored as the size, so dragging only ever stores whole sizes such as 18.0.
void PreviewInspector::writePointSize(int value)
{
    model_.updateSettings([value](PreviewSettings &settings) { settings.pointSize = value; });
}

void PreviewInspector::setPointSizePreset(double preset)
{
    // A preset stores the double as given, without passing through the slider.
    model_.updateSettings([preset](PreviewSettings &settings) { settings.pointSize = preset; });
}

void PreviewInspector::refresh()
{
    const PreviewSettings &settings = model_.settings();
    std::optional<IconCandidate> focused;
    if (model_.focusedID())
        focused = model_.candidate(*model_.focusedID());

    {
        // The slider stands as near the stored size as its range allows; the stored size is
        // only ever written by the user moving it.
        const QSignalBlocker blocker(slider_);
        // Example: a stored 40 leaves the slider at 36 through the clamp, and a stored 5 leaves it
        // at 8.
        slider_->setValue(
            int(std::clamp<qint64>(saturatingRound(settings.pointSize), sliderMinimum, sliderMaximum)));
    }
    // The value text is built from the stored size, not from the slider position, so it still
    // shows a size the slider cannot reach.
    sliderValue_->setText(pointSizeText(settings.pointSize));
    for (std::size_t i = 0; i < presets_.size(); ++i)
        setProminent(presets_[i], isCurrentPreset(settings.pointSize, pointSizePresets[i]));
    // Empty while nothing is focused; the fixed height keeps its space.
    actualSize_->setText(focused ? actualSizeText(*focused, settings.pointSize) : QString());
    {
        const QSignalBlocker blocker(template_);
        template_->setChecked(settings.isTemplate);
    }
    // The tooltip follows the stored template mode, so it changes even when the user did not click
    // the box.
    template_->setToolTip(settings.isTemplate ? text("单色显示，自动适配浅色与深色菜单栏")
                                              : text("保留原始颜色，不随菜单栏变色"));
    {
        const QSignalBlocker blocker(bracket_);
        bracket_->setChecked(settings.showGroupBracket);
    }

    // Exactly one conversion element shows: the hint when nothing is focused, the vector note for
    // a focus isVector accepts, otherwise the vectorise button.
    const bool vector = focused && isVector(focused->derivation);
    noSource_->setVisible(!focused);
    alreadyVector_->setVisible(vector);
    vectorize_->setVisible(focused && !vector);

    noFile_->setVisible(!focused);
    facts_->setVisible(focused.has_value());
    if (focused) {
        // Listed in the same order as the labels in makeFileSection. The size entry is empty when
        // the candidate has no natural pixel size, and row 1 is hidden below.
        const QString values[] = {
            extensionTag(*focused),
            focused->naturalPixelSize ? QStringLiteral("%1 × %2 px")
                                            .arg(saturatingTruncate(focused->naturalPixelSize->width()))
                                            .arg(saturatingTruncate(focused->naturalPixelSize->height()))
                                      : QString(),
            kindLabel(focused->derivation),
            badgeText(focused->derivation),
            QFileInfo(focused->url.path()).fileName(),
        };
        for (std::size_t i = 0; i < factValues_.size(); ++i)
            factValues_[i]->setFullText(values[i]);
        factRows_[1]->setVisible(focused->naturalPixelSize.has_value());
        // The tooltip carries the full location: the local path for a file URL, otherwise the
        // whole URL. The row itself shows only the file name.
        const QString path =
            focused->url.isLocalFile() ? focused->url.toLocalFile() : focused->url.toString();
        factRows_[4]->setToolTip(path);
        factValues_[4]->setToolTip(path);
    }

    // Exporting one icon needs a focused candidate, and batch export needs at least one checked
    // icon.
    exportFocused_->setEnabled(focused.has_value());
    // The checked set decides the batch button: with none checked the count reads 0 and the button
    // is disabled.
    const qint64 checked = model_.selectedIDs().size();
    exportBatch_->setText(formatKey("export.batch.count.format", "批量导出（%lld）…", {checked}));
    exportBatch_->setEnabled(checked > 0);
}

} // namespace nookly
