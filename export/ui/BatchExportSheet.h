#pragma once

#include "export/ExportOptions.h"
#include "platform/OncePerTurn.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace nookly {

class Alerts;
class BatchExportRun;
class FileReveal;
class FolderDropBox;
class NooklyModel;
class OpenPanel;
class SegmentedPicker;
class BatchRowsModel;
class StatusLine;
struct IconCandidate;

// Writes the checked candidates of one kind as image sets into one folder. Two tabs, vector and
// bitmap, each with its own check marks and options; the output folder is remembered after a
// success, existing image sets are only overwritten after a confirmation, and the written
// image sets are revealed in the file manager.
//
// The image sets are written on a worker thread, in list order, while the sheet shows its
// progress and takes no other input; closing the sheet stops the batch between two image sets
// and reports nothing.
class BatchExportSheet : public QDialog {
    Q_OBJECT

  public:
    enum class Tab { vector, raster };

    BatchExportSheet(NooklyModel &model, OpenPanel &openPanel, Alerts &alerts, FileReveal &reveal,
                     QWidget *parent = nullptr);

    Tab activeTab() const { return activeTab_; }
    void setActiveTab(Tab tab);
    const QSet<QUuid> &checks(Tab tab) const { return tab == Tab::vector ? vectorSel_ : rasterSel_; }
    const ExportOptions &options(Tab tab) const { return tab == Tab::vector ? vectorOpts_ : rasterOpts_; }
    const std::optional<QUrl> &outputDir() const { return outputDir_; }
    void setOutputDir(std::optional<QUrl> folder);
    StatusLine *statusLine() const { return status_; }
    BatchRowsModel *rows() const { return rows_; }
    // From the start of a batch until its outcome is shown.
    bool isExporting() const { return exporting_; }

    // The tab's check marks become all its candidates, or exactly those not checked.
    void selectAll();
    void invertSelection();
    void chooseOutputFolder();
    // Asks before overwriting, then starts writing the tab's checked candidates.
    void runBatchExport();

  public Q_SLOTS:
    void done(int result) override;

  Q_SIGNALS:
    // A batch ended and its outcome is shown (not emitted for a batch stopped by closing).
    void exportFinished();

  private:
    void prepareBatchOnAppear();
    QWidget *makeListColumn();
    QWidget *makeOptionsColumn();
    QWidget *makeVectorOptions();
    QWidget *makeRasterOptions();
    QWidget *makeFooter();
    QList<IconCandidate> currentCandidates() const;
    QSet<QUuid> &currentChecks() { return activeTab_ == Tab::vector ? vectorSel_ : rasterSel_; }
    ExportOptions &currentOptions() { return activeTab_ == Tab::vector ? vectorOpts_ : rasterOpts_; }
    void refreshRows();
    void refreshCounts();
    void setExporting(bool exporting);
    void showProgress();
    void finishExport();

    NooklyModel &model_;
    OpenPanel &openPanel_;
    Alerts &alerts_;
    FileReveal &reveal_;

    Tab activeTab_ = Tab::vector;
    std::optional<QUrl> outputDir_;
    QSet<QUuid> vectorSel_;
    QSet<QUuid> rasterSel_;
    ExportOptions vectorOpts_;
    ExportOptions rasterOpts_;

    SegmentedPicker *tabs_ = nullptr;
    QLabel *count_ = nullptr;
    QToolButton *selectAll_ = nullptr;
    QToolButton *invert_ = nullptr;
    QStackedWidget *listStack_ = nullptr;
    QLabel *empty_ = nullptr;
    QListView *list_ = nullptr;
    BatchRowsModel *rows_ = nullptr;
    QStackedWidget *optionStack_ = nullptr;
    QLabel *pixelLine_ = nullptr;
    FolderDropBox *folderBox_ = nullptr;
    QWidget *body_ = nullptr;
    StatusLine *status_ = nullptr;
    QLabel *progress_ = nullptr;
    QPushButton *export_ = nullptr;

    // Quitting with a batch under way: the image set being written is finished, no other begun.
    BatchExportRun *run_;
    bool exporting_ = false;
    QUrl exportFolder_;
    QTimer *progressTimer_;
    OncePerTurn rowsSync_{this, [this] { refreshRows(); }};
};

} // namespace nookly
