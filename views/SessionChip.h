#pragma once

#include "library/SessionStore.h"

#include <QAbstractButton>

namespace nookly {

// One recent session in the empty workspace: when it was saved and how many icons it holds, on
// a capsule that takes the accent colour under the pointer. Clicking restores the session.
class SessionChip : public QAbstractButton {
    Q_OBJECT

  public:
    explicit SessionChip(const SessionRecord &session, QWidget *parent = nullptr);

    const SessionRecord &session() const { return session_; }
    bool isHovering() const { return hovering_; }
    // The capsule's fill now.
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

  private:
    QString dateText() const;
    QString countText() const;

    SessionRecord session_;
    bool hovering_ = false;
};

} // namespace nookly
