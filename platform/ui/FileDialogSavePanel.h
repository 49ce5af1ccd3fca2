#pragma once

#include "platform/SavePanel.h"

#include <QPointer>

class QWidget;

namespace nookly {

// The application's save panel: a modal QFileDialog over `parent`'s window, raised and
// activated first. Qt's own dialog is used, never a desktop portal's, since only it lets an
// existing image-set folder be chosen instead of entered.
class FileDialogSavePanel : public SavePanel {
  public:
    explicit FileDialogSavePanel(QWidget *parent = nullptr);
    std::optional<QUrl> run(const SavePanelRequest &request) override;

  private:
    QPointer<QWidget> parent_;
};

} // namespace nookly
