#pragma once

#include "export/ExportOptions.h"
#include "export/ui/StatusLine.h"
#include "library/IconCandidate.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace nookly {

class ElidedLabel;
class FileReveal;
class SavePanel;
class SegmentedPicker;

// Writes one candidate as an image set: the export name, the vector format or the bitmap base
// size and the template flag, the files that will be written, a save panel for the destination
// and the outcome. Stays open after every export until it is cancelled.
class ExportSheet : public QDialog {
    Q_OBJECT

  public:
    ExportSheet(IconCandidate candidate, SavePanel &savePanel, FileReveal &reveal, QWidget *parent = nullptr);

    // The cleaned text of the name field; never empty.
    QString exportName() const;
    ExportOptions options() const { return options_; }
    StatusLine *statusLine() const { return status_; }

    // Asks for the destination and writes the image set there.
    void runExport();

  private:
    QWidget *makeFormatRow();
    QWidget *makeBaseSizeRow();
    void refreshPlan();
    void showStatus(StatusLine::Kind kind, const QString &line);
    bool hasSVG() const { return candidate_.vectorSVGData.has_value(); }

    const IconCandidate candidate_;
    SavePanel &savePanel_;
    FileReveal &reveal_;
    ExportOptions options_;

    QLineEdit *name_;
    QLabel *pixelLine_ = nullptr;
    ElidedLabel *summary_;
    QVBoxLayout *planLines_;
    StatusLine *status_;
};

} // namespace nookly
