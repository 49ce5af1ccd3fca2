#pragma once

#include <QPointer>
#include <QToolButton>

class QFrame;

namespace nookly {

// A small "i" button beside a parameter: pressing it opens a popup under the button with the
// parameter's title and a longer explanation, 320 wide. The popup closes like a menu (a click
// elsewhere, Escape); each opening builds it afresh.
class ParamInfo : public QToolButton {
    Q_OBJECT

  public:
    ParamInfo(const QString &title, const QString &detail, QWidget *parent = nullptr);

    // Whether the popup is open.
    bool isShown() const { return shown_; }
    // The open popup, or null.
    QFrame *popup() const { return popup_; }

    static constexpr int popupWidth = 320;

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void openPopup();
    void popupClosed();
    void applyIcon();

    QString title_;
    QString detail_;
    bool shown_ = false;
    QPointer<QFrame> popup_;
};

} // namespace nookly
