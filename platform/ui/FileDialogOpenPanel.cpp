#include "platform/ui/FileDialogOpenPanel.h"

#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QFileDialog>
#include <QWidget>

namespace nookly {

FileDialogOpenPanel::FileDialogOpenPanel(QWidget *parent) : parent_(parent) {}

std::optional<QList<QUrl>> FileDialogOpenPanel::run(const OpenPanelRequest &request)
{
    QWidget *window = parent_ ? parent_->window() : QApplication::activeWindow();
    if (window) {
        window->show();
        bringToFront(window);
    }

    QFileDialog dialog(window, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A file dialog chooses either files or folders; folders win when both are asked for,
    // since the files inside a chosen folder are loaded too.
    if (request.canChooseDirectories) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, !request.canChooseFiles);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
    }
    // Read-only forbids making, renaming and deleting entries in the dialog.
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    dialog.setWindowModality(Qt::ApplicationModal);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QList<QUrl> urls = dialog.selectedUrls();
    if (!request.allowsMultipleSelection && urls.size() > 1)
        urls = urls.mid(0, 1);
    return urls;
}

} // namespace nookly
