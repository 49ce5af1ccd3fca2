#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace nookly {

// What a save panel is asked for.
struct SavePanelRequest {
    QString title;
    QString proposedName; // the name field's first text, extension shown
    QString prompt;       // the title of the confirming button
    bool canCreateDirectories = true;
    // An existing folder whose name ends with "." + this extension is offered for replacement
    // like a file, after the usual question; any other existing folder is entered, never
    // chosen. Empty: every folder is entered.
    QString replaceableFolderExtension;
};

// Runs a modal save panel and answers the chosen path exactly as chosen (no extension added);
// none when the user cancels. The application's panel is a QFileDialog (platform/ui); tests
// inject their answers.
class SavePanel {
  public:
    virtual ~SavePanel() = default;
    virtual std::optional<QUrl> run(const SavePanelRequest &request) = 0;
};

} // namespace nookly
