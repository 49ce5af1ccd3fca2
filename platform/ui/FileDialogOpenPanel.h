#pragma once

#include "platform/OpenPanel.h"

#include <QPointer>

class QWidget;

namespace nookly {

// The application's open panel: a modal QFileDialog over `parent`'s window. The window is
// raised and activated first, so the panel never opens behind another application.
class FileDialogOpenPanel : public OpenPanel {
  public:
    explicit FileDialogOpenPanel(QWidget *parent = nullptr);
    std::optional<QList<QUrl>> run(const OpenPanelRequest &request) override;

  private:
    QPointer<QWidget> parent_;
};

} // namespace nookly
