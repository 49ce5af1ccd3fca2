#pragma once

#include "platform/OncePerTurn.h"

#include <QByteArray>
#include <QDialog> // QPointer needs the complete type
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QSplitter;

namespace nookly {

class Alerts;
class ControlPanelState;
class FileReveal;
class NooklyModel;
class OpenPanel;
class SavePanel;
struct IconCandidate;

// The platform services the sheets ask the user or the desktop through; none is owned, all
// must outlive the view. One left out answers every question with cancel and reveals
// nothing (views under test that never open a panel).
struct SheetServices {
    OpenPanel *openPanel = nullptr;
    SavePanel *savePanel = nullptr;
    Alerts *alerts = nullptr;
    FileReveal *reveal = nullptr;
};

// The main window's content: the library, the preview workspace and the inspector side by side,
// the sheets that ControlPanelState asks for, and the drop target for files and folders.
//
// Sheets are window-modal dialogs made afresh for every presentation and deleted on close;
// closing one clears its field. One sheet is shown at a time: a field set while another sheet is
// up gets its sheet when that one closes.
class ControlWindowView : public QWidget {
    Q_OBJECT

  public:
    // The sheets, in the order in which they are considered when several are asked for.
    enum class Sheet { exportCandidate, vectorizeSource, batch, startup };
    Q_ENUM(Sheet)

    using Services = SheetServices;

    ControlWindowView(NooklyModel &model, ControlPanelState &panelState, Services services = {},
                      QWidget *parent = nullptr);

    QSplitter *splitter() const { return splitter_; }
    // The sheet now up, or null.
    QDialog *currentSheet() const { return sheet_; }

    // The commit action of the vectorise sheet: adds the trace result as a derived candidate of
    // `source` unless the PDF bytes do not decode as an image.
    void addVectorizedCandidate(const IconCandidate &source, const QByteArray &pdfData,
                                const QByteArray &svgData);

  protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // A sheet goes and comes back with its window.
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void syncSheets();
    // Whether the fields still ask for the sheet of this kind and, for an item sheet, candidate.
    bool asksFor(Sheet sheet, const std::optional<QUuid> &candidate) const;
    std::optional<QUuid> requestedCandidate(Sheet sheet) const;
    void present(Sheet sheet);
    void sheetClosed(Sheet sheet, std::optional<QUuid> candidate);
    QDialog *makeSheet(Sheet sheet);

    NooklyModel &model_;
    ControlPanelState &panelState_;
    Services services_;
    QSplitter *splitter_;
    QPointer<QDialog> sheet_;
    Sheet sheetKind_ = Sheet::exportCandidate;
    std::optional<QUuid> sheetCandidate_;
    OncePerTurn sheetSync_{this, [this] { syncSheets(); }};
};

} // namespace nookly
