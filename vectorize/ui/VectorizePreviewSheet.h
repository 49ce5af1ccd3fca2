#pragma once

#include "library/IconCandidate.h"
#include "vectorize/TraceRuns.h"
#include "vectorize/VectorizerParams.h"
#include "vectorize/ui/VectorizePreviewBox.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QPushButton;

namespace nookly {

class SegmentedPicker;
class VectorizeParameterPanel;

// The sheet in which one bitmap candidate is traced: the source, the live preview in three view
// modes, the parameter panel and "添加矢量候选", which hands the result's PDF and SVG bytes to
// `onCommit` and closes the sheet. Every opening starts from the default parameters.
class VectorizePreviewSheet : public QDialog {
    Q_OBJECT

  public:
    using ViewMode = VectorizePreviewBox::Mode;
    using CommitAction = std::function<void(const QByteArray &pdf, const QByteArray &svg)>;

    static constexpr QSize fixedSize{760, 700};

    VectorizePreviewSheet(const IconCandidate &source, CommitAction onCommit, QWidget *parent = nullptr);
    // With another trace in place of the bridge (tests).
    VectorizePreviewSheet(const IconCandidate &source, CommitAction onCommit, TraceRuns::TraceFunction trace,
                          QWidget *parent = nullptr);

    static QString title(ViewMode mode);

    const VectorizerParams &params() const { return params_; }
    const TraceRuns &runs() const { return *runs_; }
    ViewMode viewMode() const { return preview_->mode(); }
    const QImage &sourceRaster() const { return sourceRaster_; }

    void startTrace();
    void resetParameters();
    void commitResult();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *makeHeader();
    QWidget *makeFooter();
    QWidget *makePanelWithOverlay();
    void beginPreview();
    void showState();

    IconCandidate source_;
    CommitAction onCommit_;
    VectorizerParams params_;
    QImage sourceRaster_;
    bool began_ = false;
    TraceRuns *runs_;
    VectorizePreviewBox *preview_;
    SegmentedPicker *viewPicker_ = nullptr;
    VectorizeParameterPanel *panel_ = nullptr;
    QWidget *busyOverlay_ = nullptr;
    QWidget *computingStatus_ = nullptr;
    QLabel *errorLabel_ = nullptr;
    QPushButton *commitButton_ = nullptr;
};

} // namespace nookly
