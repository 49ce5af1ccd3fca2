#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace nookly {

// The widget the standard Edit items act on, and what it can do now. Text fields and text
// editors are asked what they hold (something to undo, a selection, an editable text); any
// other widget offers a command as far as it has the slot of that name, and never "删除". A
// menu, the menu bar or any other pop-up taking the keyboard focus while open does not count:
// the items go on acting on the widget that had the focus before.
class EditTarget : public QObject {
    Q_OBJECT

  public:
    enum class Command { undo, redo, cut, copy, paste, erase, selectAll };

    explicit EditTarget(QObject *parent = nullptr);

    QWidget *widget() const { return widget_; }
    bool canPerform(Command command) const;
    void perform(Command command) const;

  Q_SIGNALS:
    void widgetChanged();

  private:
    void follow(QWidget *now);

    QPointer<QWidget> widget_;
};

} // namespace nookly
