#pragma once

#include <functional>

class QObject;

namespace nookly {

// Runs an action once on the next turn of the event loop, however often it is asked for before
// then. Observers of announcements that come before the write use it to read the state once an
// operation has made all its writes. Owned by `context`, whose destruction cancels a pending run.
class OncePerTurn {
  public:
    OncePerTurn(QObject *context, std::function<void()> action);
    void schedule();

  private:
    QObject *context_;
    std::function<void()> action_;
    bool pending_ = false;
};

} // namespace nookly
