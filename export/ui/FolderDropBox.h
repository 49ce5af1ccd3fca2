#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

namespace nookly {

class ElidedLabel;

// The batch sheet's output-folder box: the folder's name and path beside a folder glyph, on a
// rounded panel that takes a dropped folder. Only an existing folder is taken; a file, a
// missing path or anything that is not a file URL is ignored without a message.
class FolderDropBox : public QWidget {
    Q_OBJECT

  public:
    explicit FolderDropBox(QWidget *parent = nullptr);

    // Shows `folder`, or the fallbacks when there is none.
    void setFolder(const QUrl &folder);
    // The widget that "更改…" and any other trailing items go into.
    void addTrailingWidget(QWidget *widget);

  Q_SIGNALS:
    void folderDropped(const QUrl &folder);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void refreshGlyph();

    QLabel *glyph_;
    QLabel *name_;
    ElidedLabel *path_;
};

} // namespace nookly
