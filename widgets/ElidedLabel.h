#pragma once

#include <QLabel>

namespace nookly {

// A one-line label for paths and file names: too long a text is shortened in the middle, where
// it loses least, the whole text is its tooltip, and "拷贝" in its context menu (or Ctrl+C while
// it has the focus) copies the whole text, never the shortened one.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString fullText() const { return fullText_; }
    void setFullText(const QString &text);

    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void elide();
    void copyFullText() const;

    QString fullText_;
};

} // namespace nookly
