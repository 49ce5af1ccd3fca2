#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace nookly {

// What an open panel is asked for. `nameFilters` are QFileDialog name filters
// ("Images (*.png *.svg)"); empty offers every file.
struct OpenPanelRequest {
    QString title;
    QString prompt; // the title of the confirming button; empty keeps the dialog's own
    bool allowsMultipleSelection = false;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool canCreateDirectories = false;
    QStringList nameFilters;
};

// Runs a modal open panel; none when the user cancels. The application's panel is a
// QFileDialog (platform/ui); tests inject their answers.
class OpenPanel {
  public:
    virtual ~OpenPanel() = default;
    virtual std::optional<QList<QUrl>> run(const OpenPanelRequest &request) = 0;
};

} // namespace nookly
