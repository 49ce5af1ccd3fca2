#include "platform/ui/FileDialogSavePanel.h"

#include "platform/Text.h"
#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace nookly {

namespace {

// QFileDialog in save mode enters any existing folder that is chosen. A folder with the
// replaceable extension is a document to this application (an image set), so it is treated
// like an existing file instead: the user confirms, and the dialog closes with it.
class SaveDialog : public QFileDialog {
  public:
    SaveDialog(QWidget *parent, const QString &caption, QString replaceableExtension)
        : QFileDialog(parent, caption), replaceableSuffix_(std::move(replaceableExtension))
    {
        if (!replaceableSuffix_.isEmpty())
            replaceableSuffix_.prepend(QLatin1Char('.'));
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        const QFileInfo chosen(files.isEmpty() ? QString() : files.first());
        if (replaceableSuffix_.isEmpty() || !chosen.isDir() ||
            !chosen.fileName().endsWith(replaceableSuffix_)) {
            QFileDialog::accept();
            return;
        }
        const QString question = format(text("“%@”已经存在。要替换它吗？"), {chosen.fileName()});
        QMessageBox box(QMessageBox::Warning, windowTitle(), question, QMessageBox::NoButton, this);
        QPushButton *replace = box.addButton(text("替换"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(text("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == replace)
            QDialog::accept(); // chosen as it stands, without entering it
    }

  private:
    QString replaceableSuffix_;
};

} // namespace

FileDialogSavePanel::FileDialogSavePanel(QWidget *parent) : parent_(parent) {}

std::optional<QUrl> FileDialogSavePanel::run(const SavePanelRequest &request)
{
    QWidget *window = parent_ ? parent_->window() : QApplication::activeWindow();
    if (window) {
        bringToFront(window);
    }

    SaveDialog dialog(window, request.title, request.replaceableFolderExtension);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    // The name is taken as typed: no default suffix is appended.
    dialog.selectFile(request.proposedName);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    dialog.setLabelText(QFileDialog::Reject, text("取消"));
    dialog.setWindowModality(Qt::ApplicationModal);

    const int result = dialog.exec();
    // The window manager may hand the focus to the main window once the panel (and its replace
    // question) closed; the window that asked keeps it, so Return and Escape reach it again.
    if (window) {
        bringToFront(window);
    }
    if (result != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(files.first());
}

} // namespace nookly
