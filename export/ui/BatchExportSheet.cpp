/*
 * Builds the batch export dialog, keeps one set of checked ids and one ExportOptions for each tab,
 * and runs the export through BatchExportRun. currentChecks() and currentOptions() pick the active
 * tab's pair, and refreshRows() passes the active set to the row model by pointer, so a click in
 * the list edits that set directly. When the sheet opens, prepareBatchOnAppear() splits the
 * library selection between the two tabs and picks a folder. runBatchExport() asks about name
 * conflicts and then starts the run. A 100 ms timer polls the run's progress until finished leads
 * to finishExport(). A change to the library's candidates schedules refreshRows() through
 * rowsSync_.
 */
#include "export/ui/BatchExportSheet.h"

#include "export/BatchExportRun.h"
#include "export/ExportPlan.h"
#include "export/ImagesetBatch.h"
#include "export/ModelExport.h"
#include "export/ui/BatchRowDelegate.h"
#include "export/ui/BatchRowsModel.h"
#include "export/ui/ExportControls.h"
#include "export/ui/FolderDropBox.h"
#include "export/ui/StatusLine.h"
#include "library/NooklyModel.h"
#include "platform/Alerts.h"
#include "platform/Error.h"
#include "platform/FileReveal.h"
#include "platform/OpenPanel.h"
#include "platform/Palette.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "widgets/ActionButton.h"
#include "widgets/Divider.h"
#include "widgets/ProminentButton.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr QSize minimumSheetSize(780, 480);
constexpr int listColumnWidth = 300;
constexpr int conflictNamesShown = 5;
constexpr int progressInterval = 100; // ms

// "a, b, c, d, e …": the first five conflicting names, and an ellipsis when there are more.
QString conflictList(const QStringList &names)
{
    // mid() stops at the end of a shorter list, so three names give "a, b, c" with no ellipsis,
    // and an empty list gives an empty string.
    QString list = names.mid(0, conflictNamesShown).join(QStringLiteral(", "));
    if (names.size() > conflictNamesShown)
        list += QStringLiteral(" …");
    return list;
}

} // namespace

// run_ and progressTimer_ are children of the sheet, so Qt deletes them with it.
BatchExportSheet::BatchExportSheet(NooklyModel &model, OpenPanel &openPanel, Alerts &alerts,
                                   FileReveal &reveal, QWidget *parent)
    : QDialog(parent), model_(model), openPanel_(openPanel), alerts_(alerts), reveal_(reveal),
      run_(new BatchExportRun(this)), progressTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("batchExportSheet"));
    setWindowTitle(text("批量导出"));
    setMinimumSize(minimumSheetSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->setSpacing(10);
    auto *title = new QLabel(text("批量导出"));
    applyTextStyle(title, TextStyle::headline);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    layout->addWidget(header);
    layout->addWidget(new Divider(Qt::Horizontal));

    // Body: the list column and the options column.
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("body"));
    auto *bodyLayout = new QHBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(makeListColumn());
    bodyLayout->addWidget(new Divider(Qt::Vertical));
    // The list column has a fixed width, so stretch factor 1 gives all extra width to the options
    // column.
    bodyLayout->addWidget(makeOptionsColumn(), 1);
    layout->addWidget(body_, 1);

    layout->addWidget(new Divider(Qt::Horizontal));
    layout->addWidget(makeFooter());

    // The timer only runs while a batch is being written; setExporting() starts and stops it.
    progressTimer_->setInterval(progressInterval);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showProgress(); });
    connect(run_, &BatchExportRun::finished, this, [this] { finishExport(); });
    // The library can change under the sheet (the status item's menu); the rows follow it.
    // Only the list matters: the check marks of the sheet are its own, and a change of the
    // preview settings must not reset the rows (and their scroll position).
    connect(&model_, &NooklyModel::objectWillChange, this, [this](NooklyModel::Field field) {
        // Other fields are ignored, so the rows are rebuilt only when the candidate list itself
        // changes.
        if (field == NooklyModel::Field::candidates)
            rowsSync_.schedule();
    });

    // This must come after every make* call, because it reaches setActiveTab() and
    // refreshCounts(), which use tabs_, rows_, count_, export_ and the other widgets built above.
    prepareBatchOnAppear();
}

QWidget *BatchExportSheet::makeListColumn()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("listColumn"));
    column->setFixedWidth(listColumnWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget;
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(8, 6, 8, 6);
    topLayout->setSpacing(8);
    tabs_ = new SegmentedPicker;
    tabs_->setObjectName(QStringLiteral("tabs"));
    // Each segment's value is the int of its Tab, and the activated handler casts it back.
    tabs_->addSegment(text("矢量图"), int(Tab::vector));
    tabs_->addSegment(text("位图"), int(Tab::raster));
    connect(tabs_, &SegmentedPicker::activated, this,
            [this] { setActiveTab(Tab(tabs_->currentValue().toInt())); });
    topLayout->addWidget(tabs_);

    auto *counts = new QHBoxLayout;
    counts->setSpacing(4);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("countLine"));
    applyTextStyle(count_, TextStyle::caption, secondaryColor(this), Face::monospaced);
    counts->addWidget(count_);
    counts->addStretch();
    counts->addSpacing(8);
    const QColor glyphs = Palette::of(palette()).primary;
    selectAll_ = actionButton(text("全选"), Symbol::checkmarkCircle, glyphs);
    selectAll_->setObjectName(QStringLiteral("selectAllButton"));
    invert_ = actionButton(text("反选"), Symbol::arrowLeftArrowRight, glyphs);
    invert_->setObjectName(QStringLiteral("invertButton"));
    connect(selectAll_, &QToolButton::clicked, this, [this] { selectAll(); });
    connect(invert_, &QToolButton::clicked, this, [this] { invertSelection(); });
    counts->addWidget(selectAll_);
    counts->addWidget(invert_);
    topLayout->addLayout(counts);
    layout->addWidget(top);
    layout->addWidget(new Divider(Qt::Horizontal));

    listStack_ = new QStackedWidget;
    empty_ = new QLabel;
    empty_->setObjectName(QStringLiteral("emptyList"));
    empty_->setAlignment(Qt::AlignCenter);
    applyTextStyle(empty_, TextStyle::body, secondaryColor(this));
    // The row model is a child of the sheet, and refreshRows() fills it later.
    rows_ = new BatchRowsModel(this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("rows"));
    list_->setModel(rows_);
    // The delegate reads the candidates straight from rows_ and is owned by the list view.
    list_->setItemDelegate(new BatchRowDelegate(*rows_, list_));
    list_->setUniformItemSizes(true);
    list_->setSpacing(1); // 2 between rows
    list_->setFrameShape(QFrame::NoFrame);
    // Nothing is selected; a row is chosen only by its check mark.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setContentsMargins(6, 6, 6, 6);
    list_->viewport()->setAutoFillBackground(false);
    // A toggle in the list changes the active set in place, so the count line and the export
    // button's state are recomputed here.
    connect(rows_, &BatchRowsModel::checkToggled, this, [this] { refreshCounts(); });
    // The empty label is added first and the list second; refreshRows() switches between them by
    // widget, not by index.
    listStack_->addWidget(empty_);
    listStack_->addWidget(list_);
    layout->addWidget(listStack_, 1);
    return column;
}

QWidget *BatchExportSheet::makeOptionsColumn()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("optionsColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    auto *title = new QLabel(text("导出选项"));
    applyTextStyle(title, TextStyle::headline);
    layout->addWidget(title);

    optionStack_ = new QStackedWidget;
    // The vector page is added first, so it is index 0 and the raster page index 1; setActiveTab()
    // relies on this order.
    optionStack_->addWidget(makeVectorOptions());
    optionStack_->addWidget(makeRasterOptions());
    // Each page is as high as its own content.
    optionStack_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(optionStack_);
    layout->addWidget(new Divider(Qt::Horizontal));

    auto *output = new QVBoxLayout;
    output->setSpacing(6);
    output->addWidget(captionLabel(text("输出目录"), this));
    folderBox_ = new FolderDropBox;
    auto *change = new QPushButton(text("更改…"));
    change->setObjectName(QStringLiteral("changeFolderButton"));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, [this] { chooseOutputFolder(); });
    folderBox_->addTrailingWidget(change);
    // A dropped folder goes through the same setOutputDir() as one picked in the panel, so it also
    // refreshes the export button.
    connect(folderBox_, &FolderDropBox::folderDropped, this,
            [this](const QUrl &folder) { setOutputDir(folder); });
    output->addWidget(folderBox_);
    layout->addLayout(output);
    layout->addStretch();
    return column;
}

QWidget *BatchExportSheet::makeVectorOptions()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("vectorOptions"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(captionLabel(text("矢量图 → PDF/SVG imageset"), this));

    auto *row = new QHBoxLayout;
    row->addWidget(rowLabel("矢量格式", this));
    // The picker starts from the stored vector format, and each choice writes its int value back
    // as a VectorFormat.
    auto *picker = vectorFormatPicker(vectorOpts_.vectorFormat);
    connect(picker, &SegmentedPicker::activated, this, [this, picker] {
        vectorOpts_.vectorFormat = ExportOptions::VectorFormat(picker->currentValue().toInt());
    });
    row->addWidget(picker);
    auto *fallback = captionLabel(text("无 SVG 字节的候选会自动降级为 PDF"), this);
    fallback->setWordWrap(true);
    row->addWidget(fallback, 1);
    layout->addLayout(row);

    auto *templateBox = new QCheckBox(text("模板图标"));
    templateBox->setObjectName(QStringLiteral("vectorTemplateBox"));
    templateBox->setChecked(vectorOpts_.templateIntent);
    // The flag is always stored, but the rows are repainted only while the vector tab shows them;
    // on a tab switch, refreshRows() passes the stored flag.
    connect(templateBox, &QCheckBox::toggled, this, [this](bool on) {
        vectorOpts_.templateIntent = on;
        if (activeTab_ == Tab::vector)
            rows_->setTemplate(on);
    });
    layout->addWidget(templateBox);
    return page;
}

QWidget *BatchExportSheet::makeRasterOptions()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("rasterOptions"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(captionLabel(text("位图 → PNG @1x/@2x/@3x"), this));

    auto *row = new QHBoxLayout;
    row->addWidget(rowLabel("@1x 基准", this));
    // The menu and the pixel line start from the stored base size.
    auto *menu = baseSizeMenu(rasterOpts_.baseSize);
    pixelLine_ = captionLabel(pixelSizesLine(rasterOpts_.baseSize), this);
    pixelLine_->setObjectName(QStringLiteral("pixelLine"));
    applyTextStyle(pixelLine_, TextStyle::caption, QColor(), Face::monospaced);
    // The item data of the chosen entry is the new base size as a double, and the pixel line is
    // recomputed from it.
    connect(menu, &QComboBox::activated, this, [this, menu](int index) {
        rasterOpts_.baseSize = menu->itemData(index).toDouble();
        pixelLine_->setText(pixelSizesLine(rasterOpts_.baseSize));
    });
    row->addWidget(menu);
    row->addWidget(pixelLine_);
    row->addStretch();
    layout->addLayout(row);

    auto *templateBox = new QCheckBox(text("模板图标"));
    templateBox->setObjectName(QStringLiteral("rasterTemplateBox"));
    templateBox->setChecked(rasterOpts_.templateIntent);
    // This mirrors the vector page: the flag is stored for the raster tab and only reaches the
    // rows while that tab is active.
    connect(templateBox, &QCheckBox::toggled, this, [this](bool on) {
        rasterOpts_.templateIntent = on;
        if (activeTab_ == Tab::raster)
            rows_->setTemplate(on);
    });
    layout->addWidget(templateBox);
    return page;
}

QWidget *BatchExportSheet::makeFooter()
{
    auto *footer = new QWidget;
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(12, 12, 12, 12);
    status_ = new StatusLine;
    progress_ = new QLabel;
    progress_->setObjectName(QStringLiteral("progressLine"));
    applyTextStyle(progress_, TextStyle::callout, secondaryColor(this));
    // The progress line replaces the status line only while a batch runs.
    progress_->hide();
    layout->addWidget(status_, 1);
    layout->addWidget(progress_, 1);
    auto *close = new QPushButton(text("关闭"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    export_ = new QPushButton(text("导出"));
    export_->setObjectName(QStringLiteral("exportButton"));
    // Being the default button, export is also triggered by Return while it is enabled.
    export_->setDefault(true);
    setProminent(export_, true);
    connect(export_, &QPushButton::clicked, this, [this] { runBatchExport(); });
    layout->addWidget(close);
    layout->addWidget(export_);
    return footer;
}

void BatchExportSheet::prepareBatchOnAppear()
{
    // A candidate selected in the library starts checked on the tab of its kind, which is decided
    // by its derivation.
    vectorSel_.clear();
    rasterSel_.clear();
    for (const IconCandidate &candidate : model_.selectedCandidates())
        (isVector(candidate.derivation) ? vectorSel_ : rasterSel_).insert(candidate.id);

    // A folder is filled in only when none is set.
    if (!outputDir_) {
        // The remembered folder is used only if it is non-empty and something exists at that path;
        // otherwise defaultExportDirectory() is used.
        const std::optional<QString> remembered = prefs::string(prefs::lastExportDir);
        // Anything at the path counts: a plain file there fails the export with its own error.
        if (remembered && !remembered->isEmpty() && QFileInfo::exists(*remembered))
            setOutputDir(QUrl::fromLocalFile(*remembered));
        else
            setOutputDir(defaultExportDirectory());
    }

    // With no vector candidates the sheet opens on the bitmap tab; otherwise it keeps the current
    // tab. Either way, setActiveTab() fills the rows.
    setActiveTab(model_.vectorCandidates().isEmpty() ? Tab::raster : activeTab_);
}

QList<IconCandidate> BatchExportSheet::currentCandidates() const
{
    return activeTab_ == Tab::vector ? model_.vectorCandidates() : model_.rasterCandidates();
}

void BatchExportSheet::setActiveTab(Tab tab)
{
    activeTab_ = tab;
    // The picker is set too, so a tab chosen in code shows as the selected segment.
    tabs_->setCurrentValue(int(tab));
    optionStack_->setCurrentIndex(tab == Tab::vector ? 0 : 1);
    empty_->setText(tab == Tab::vector ? text("没有矢量图") : text("没有位图"));
    refreshRows();
}

void BatchExportSheet::refreshRows()
{
    // An empty tab shows the empty label instead of the list.
    QList<IconCandidate> candidates = currentCandidates();
    listStack_->setCurrentWidget(candidates.isEmpty() ? static_cast<QWidget *>(empty_) : list_);
    // The row model keeps a pointer to the active tab's set, which lives in the sheet; each tab
    // switch replaces it with the other set.
    rows_->setRows(std::move(candidates), &currentChecks(), currentOptions().templateIntent);
    refreshCounts();
}

void BatchExportSheet::refreshCounts()
{
    // The count line shows the checked ids first and the listed rows second; for example, 2 of 7
    // reads "2 / 7".
    const qsizetype listed = rows_->candidates().size();
    const qsizetype checked = currentChecks().size();
    count_->setText(
        formatKey("preview.checkedCount.format", "%lld / %lld 已勾选", {qint64(checked), qint64(listed)}));
    selectAll_->setEnabled(listed > 0);
    invert_->setEnabled(listed > 0);
    // Export needs at least one check mark, a folder and no batch under way.
    export_->setEnabled(checked > 0 && outputDir_.has_value() && !isExporting());
}

void BatchExportSheet::selectAll()
{
    // The set becomes exactly the listed ids, so ids that are checked but not listed are dropped.
    QSet<QUuid> &checks = currentChecks();
    checks.clear();
    for (const IconCandidate &candidate : rows_->candidates())
        checks.insert(candidate.id);
    // checksChanged() repaints the check marks but does not emit checkToggled, so the counts are
    // refreshed here.
    rows_->checksChanged();
    refreshCounts();
}

void BatchExportSheet::invertSelection()
{
    QSet<QUuid> &checks = currentChecks();
    QSet<QUuid> inverted;
    // For example, with rows A, B and C listed and {A, X} checked, the result is {B, C}.
    for (const IconCandidate &candidate : rows_->candidates()) {
        if (!checks.contains(candidate.id))
            inverted.insert(candidate.id);
    }
    checks = inverted; // checked ids that are not listed are dropped
    rows_->checksChanged();
    refreshCounts();
}

// An empty optional shows an empty folder in the box, and refreshCounts() then disables export.
void BatchExportSheet::setOutputDir(std::optional<QUrl> folder)
{
    outputDir_ = std::move(folder);
    folderBox_->setFolder(outputDir_.value_or(QUrl()));
    refreshCounts();
}

void BatchExportSheet::chooseOutputFolder()
{
    OpenPanelRequest request;
    request.title = text("选择批量导出目录");
    request.prompt = text("选择");
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.canCreateDirectories = true;
    request.allowsMultipleSelection = false;
    const std::optional<QList<QUrl>> chosen = openPanel_.run(request);
    // No result means the panel was cancelled, and the current folder is kept.
    if (!chosen)
        return;
    // An empty selection clears the folder.
    setOutputDir(chosen->isEmpty() ? std::nullopt : std::optional<QUrl>(chosen->first()));
}

void BatchExportSheet::runBatchExport()
{
    // This guard also covers direct calls, which bypass the export button's enabled state.
    if (!outputDir_ || isExporting())
        return;
    // The folder is copied before the alert, which may run a modal loop.
    const QUrl folder = *outputDir_;
    const QStringList conflicts = conflictingImagesetNames(model_, currentChecks(), folder);
    if (!conflicts.isEmpty()) {
        AlertRequest request;
        request.message =
            format(text("目标目录已有 %lld 个同名 imageset", conflicts.size()), {qint64(conflicts.size())});
        request.informativeText = formatKey("export.batch.overwriteConfirm.format",
                                            "%@\n继续导出将覆盖已有文件。", {conflictList(conflicts)});
        request.buttons = {text("覆盖导出"), text("取消")};
        // Index 1 is the second button, so the alert reports cancel as 1.
        request.cancelButton = 1;
        // Only the overwrite button goes on: Escape, the close button and "取消" write nothing.
        if (alerts_.run(request) != std::optional<qsizetype>(0))
            return;
    }

    // The check marks and options are read again after the question, and taken along as
    // values: the worker never touches the model or the sheet.
    exportFolder_ = folder;
    // The batch and the options are built from the active tab only; the other tab's check marks
    // are not exported.
    run_->start(imagesetBatch(model_, currentChecks()), currentOptions(), folder);
    // The busy state is set after start(), and showProgress() immediately shows that run's counts.
    setExporting(true);
}

void BatchExportSheet::setExporting(bool exporting)
{
    exporting_ = exporting;
    // Disabling the body locks the tabs, list, options and folder; the close button in the footer
    // stays usable.
    body_->setEnabled(!exporting);
    status_->setVisible(!exporting);
    progress_->setVisible(exporting);
    if (exporting) {
        // The first progress text appears at once rather than after the first 100 ms tick.
        showProgress();
        progressTimer_->start();
    } else {
        progressTimer_->stop();
    }
    refreshCounts();
}

void BatchExportSheet::showProgress()
{
    progress_->setText(
        format(text("正在导出 %lld / %lld…"), {qint64(run_->finishedCount()), qint64(run_->total())}));
}

void BatchExportSheet::finishExport()
{
    // The outcome is read before setExporting(false) clears the busy state.
    const BatchExportRun::Outcome outcome = run_->outcome();
    setExporting(false);
    // A batch stopped without an error came from done(), and nothing is shown or signalled.
    if (outcome.stopped && !outcome.error)
        return; // the sheet is closing
    if (outcome.error) {
        status_->setFailed(format(text("✗ %@"), {*outcome.error}));
    } else {
        // The folder is remembered only after a success, as a cleaned local path.
        const QString path = QDir::cleanPath(exportFolder_.toLocalFile());
        prefs::setString(prefs::lastExportDir, path);
        const qint64 written = outcome.written.size();
        // written selects the plural form and is also the first value; the second value is the
        // folder's last path component.
        status_->setDone(formatKey("export.batch.done.format", "✓ 已导出 %lld 个 imageset 到 %@", written,
                                   {written, QFileInfo(path).fileName()}));
        // Only the image sets that were actually written are revealed.
        reveal_.reveal(outcome.written);
    }
    Q_EMIT exportFinished();
}

// Accept, reject, the close button and Escape all end here, so a running batch is always told to
// stop before the dialog closes.
void BatchExportSheet::done(int result)
{
    // Closing stops a batch under way between two image sets; nothing of it is reported.
    run_->stop();
    QDialog::done(result);
}

} // namespace nookly
