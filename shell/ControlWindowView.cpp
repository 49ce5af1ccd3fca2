/*
 * Builds the main window's content from three columns in a splitter and keeps at most one
 * window-modal sheet in step with the panel state. Every announced change of that state schedules
 * a sync through OncePerTurn. syncSheets either leaves the sheet up, rejects it when its field no
 * longer asks for it, or presents the first sheet asked for in enum order. Closing a sheet clears
 * its field only if that field still asks for it, then schedules another sync; a sheet requested
 * meanwhile is shown that way. Dropped local files go to the model and are recorded as one session
 * once loaded.
 */
#include "shell/ControlWindowView.h"

#include "export/ui/BatchExportSheet.h"
#include "export/ui/ExportSheet.h"
#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/Alerts.h"
#include "platform/FileReveal.h"
#include "platform/Image.h"
#include "platform/OpenPanel.h"
#include "platform/SavePanel.h"
#include "shell/ColumnSplitter.h"
#include "vectorize/ui/VectorizePreviewSheet.h"
#include "views/IconLibrarySidebar.h"
#include "views/PreviewInspector.h"
#include "views/PreviewWorkspace.h"
#include "views/StartupSheet.h"
#include "widgets/FileDrops.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaEnum>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

namespace nookly {

namespace {

// The smallest size of the content, and also the centre column's starting width in the splitter's
// sizes.
constexpr QSize minimumContentSize(1020, 600);

// Stands in for a service the view was not given: every panel and alert is cancelled.
class DeclinedServices : public OpenPanel, public SavePanel, public Alerts, public FileReveal {
  public:
    // Each answer is the cancelled result, so callers take the same path as when the user
    // dismisses the panel.
    std::optional<QList<QUrl>> run(const OpenPanelRequest &) override { return std::nullopt; }
    std::optional<QUrl> run(const SavePanelRequest &) override { return std::nullopt; }
    std::optional<qsizetype> run(const AlertRequest &) override { return std::nullopt; }
    void reveal(const QList<QUrl> &) override {}
};

ControlWindowView::Services completed(ControlWindowView::Services services)
{
    // One static instance fills every missing slot; it has no state of its own, so one instance
    // serves every view.
    static DeclinedServices declined;
    if (!services.openPanel)
        services.openPanel = &declined;
    if (!services.savePanel)
        services.savePanel = &declined;
    if (!services.alerts)
        services.alerts = &declined;
    if (!services.reveal)
        services.reveal = &declined;
    return services;
}

} // namespace

ControlWindowView::ControlWindowView(NooklyModel &model, ControlPanelState &panelState, Services services,
                                     QWidget *parent)
    : QWidget(parent), model_(model), panelState_(panelState), services_(completed(services)),
      splitter_(new ColumnSplitter)
{
    setObjectName(QStringLiteral("controlWindowView"));
    setMinimumSize(minimumContentSize);
    setAcceptDrops(true);

    auto *sidebar = new IconLibrarySidebar(model_, panelState_);
    auto *content = new PreviewWorkspace(model_, panelState_);
    auto *inspector = new PreviewInspector(model_, panelState_);

    splitter_->setObjectName(QStringLiteral("columns"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(sidebar);
    splitter_->addWidget(content);
    splitter_->addWidget(inspector);
    // Only the centre column takes up a change of the window's width.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);
    splitter_->setSizes(
        {IconLibrarySidebar::columnIdealWidth, minimumContentSize.width(), PreviewInspector::columnWidth});
    // The cast holds because splitter_ is made as a ColumnSplitter. This must come after the
    // columns are added, since it reads each column's minimum and maximum width.
    static_cast<ColumnSplitter *>(splitter_)->disableFixedHandles();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    // The announcement comes before the write: act once the writes of this turn are done.
    connect(&panelState_, &ControlPanelState::objectWillChange, this, [this] { sheetSync_.schedule(); });
}

// The export kind reads exportCandidate and every other kind reads vectorizeSource, so only the
// two item kinds should call this.
std::optional<QUuid> ControlWindowView::requestedCandidate(Sheet sheet) const
{
    const std::optional<IconCandidate> &candidate =
        sheet == Sheet::exportCandidate ? panelState_.exportCandidate() : panelState_.vectorizeSource();
    if (!candidate)
        return std::nullopt;
    return candidate->id;
}

bool ControlWindowView::asksFor(Sheet sheet, const std::optional<QUuid> &candidate) const
{
    switch (sheet) {
    case Sheet::exportCandidate:
    case Sheet::vectorizeSource: {
        const std::optional<QUuid> requested = requestedCandidate(sheet);
        // Both must be set and equal: a cleared field does not match, and neither does a field now
        // naming another candidate's id.
        return requested && requested == candidate;
    }
    case Sheet::batch:
        return panelState_.showBatch();
    case Sheet::startup:
        return panelState_.showStartup();
    }
    // Reached only for a value outside the enum's four kinds.
    return false;
}

void ControlWindowView::syncSheets()
{
    if (sheet_) {
        // An item sheet stays tied to its candidate: the same candidate again changes nothing.
        if (asksFor(sheetKind_, sheetCandidate_))
            return;
        // Its field was cleared or now names another candidate: this sheet goes; the next sync
        // (from its closing) presents whatever is asked for then.
        sheet_->reject();
        return;
    }
    // The loop order is the precedence. With both an export candidate and the startup flag set,
    // the export sheet is presented; startup waits for the sync that follows its close.
    for (Sheet sheet : {Sheet::exportCandidate, Sheet::vectorizeSource, Sheet::batch, Sheet::startup}) {
        const bool item = sheet == Sheet::exportCandidate || sheet == Sheet::vectorizeSource;
        // Item kinds are checked for any candidate at all, because asksFor with no candidate never
        // matches them.
        if (item ? requestedCandidate(sheet).has_value() : asksFor(sheet, std::nullopt)) {
            present(sheet);
            return;
        }
    }
}

void ControlWindowView::present(Sheet sheet)
{
    QDialog *dialog = makeSheet(sheet);
    // Deleted on close, so the QPointer sheet_ turns null by itself once the dialog is gone.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    sheet_ = dialog;
    sheetKind_ = sheet;
    // The candidate is fixed at presentation, so later changes of the field are compared against
    // the one this sheet was made for.
    sheetCandidate_ = (sheet == Sheet::exportCandidate || sheet == Sheet::vectorizeSource)
                          ? requestedCandidate(sheet)
                          : std::nullopt;
    // The lambda carries its own kind and candidate, so sheetClosed gets the values of this very
    // sheet rather than whatever the members hold when the signal fires.
    connect(dialog, &QDialog::finished, this,
            [this, sheet, candidate = sheetCandidate_] { sheetClosed(sheet, candidate); });
    dialog->open();
}

void ControlWindowView::sheetClosed(Sheet sheet, std::optional<QUuid> candidate)
{
    // Cleared first, so the sync scheduled below sees no sheet up and may present the next one.
    sheet_ = nullptr;
    // Clear the field only while it still asks for the sheet that closed: a field that already
    // names another candidate is left for that candidate's sheet.
    if (asksFor(sheet, candidate)) {
        switch (sheet) {
        case Sheet::exportCandidate:
            panelState_.setExportCandidate(std::nullopt);
            break;
        case Sheet::vectorizeSource:
            panelState_.setVectorizeSource(std::nullopt);
            break;
        case Sheet::batch:
            panelState_.setShowBatch(false);
            break;
        case Sheet::startup:
            panelState_.setShowStartup(false);
            break;
        }
    }
    // Scheduled rather than run here, so several closes and writes in one turn lead to a single
    // sync.
    sheetSync_.schedule();
}

QDialog *ControlWindowView::makeSheet(Sheet sheet)
{
    QDialog *dialog = nullptr;
    switch (sheet) {
    case Sheet::exportCandidate:
        // The optional field is dereferenced without a check: present is reached only from
        // syncSheets, and only once the field for that kind is set.
        dialog =
            new ExportSheet(*panelState_.exportCandidate(), *services_.savePanel, *services_.reveal, this);
        break;
    case Sheet::batch:
        dialog =
            new BatchExportSheet(model_, *services_.openPanel, *services_.alerts, *services_.reveal, this);
        break;
    case Sheet::vectorizeSource: {
        // Copied, so the commit callback still has the source after closing clears the field.
        const IconCandidate source = *panelState_.vectorizeSource();
        dialog = new VectorizePreviewSheet(
            source,
            [this, source](const QByteArray &pdf, const QByteArray &svg) {
                addVectorizedCandidate(source, pdf, svg);
            },
            this);
        break;
    }
    case Sheet::startup:
        dialog = new StartupSheet(model_, *services_.alerts, this);
        break;
    }
    // The name is built from the enum key; for example, Sheet::batch gives "sheet.batch".
    dialog->setObjectName(
        QStringLiteral("sheet.%1")
            .arg(QString::fromLatin1(QMetaEnum::fromType<Sheet>().valueToKey(static_cast<int>(sheet)))));
    return dialog;
}

void ControlWindowView::addVectorizedCandidate(const IconCandidate &source, const QByteArray &pdfData,
                                               const QByteArray &svgData)
{
    // Nothing is added when the PDF bytes do not decode; the SVG bytes are not checked.
    const Image image = Image::fromData(pdfData, QStringLiteral("pdf"));
    if (image.isNull())
        return;
    // The derived candidate is attached through the source's sourceID, not its candidate id.
    model_.addDerived(source.sourceID, Derivation::vectorized, image, pdfData, svgData);
}

void ControlWindowView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A sheet already deleted on close leaves sheet_ null, so it is skipped here.
    if (sheet_)
        sheet_->hide();
}

void ControlWindowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Brings back the dialog hidden in hideEvent rather than making a new one.
    if (sheet_)
        sheet_->show();
}

void ControlWindowView::dragEnterEvent(QDragEnterEvent *event)
{
    acceptFilesAsCopy(event);
}

void ControlWindowView::dragMoveEvent(QDragMoveEvent *event)
{
    acceptFilesAsCopy(event);
}

void ControlWindowView::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = localFileURLs(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drop is answered at once; the files load in the background and are recorded as one
    // session when they have.
    NooklyModel *model = &model_;
    // Captures the model rather than the view, so recording the session needs only the model.
    model_.add(urls, [model] { model->recordSession(); });
}

} // namespace nookly
