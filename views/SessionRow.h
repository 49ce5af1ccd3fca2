#pragma once

#include "library/SessionStore.h"

#include <QWidget>

#include <functional>

class QPaintEvent;

namespace nookly {

// One remembered session in the history sheet: when it was made, its first file's name, how
// many files it holds, and the buttons that restore it or remove it from the history.
class SessionRow : public QWidget {
    Q_OBJECT

  public:
    SessionRow(const SessionRecord &record, std::function<void()> onRestore, std::function<void()> onDelete,
               QWidget *parent = nullptr);

    const SessionRecord &record() const { return record_; }

    // The part of the first path after its last "/": the whole path without one, empty without files.
    static QString firstFileName(const SessionRecord &record);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    SessionRecord record_;
};

} // namespace nookly
