#pragma once

#include "vectorize/TraceRuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace nookly::test {

// A trace held at its start until the test lets it go, so the test decides the order in which
// overlapping traces end. Call n answers "pdf n" / "svg n", or fails when told to.
class HeldTrace {
  public:
    enum class Answer { success, vectorizerError, otherException };

    TraceRuns::TraceFunction function()
    {
        return [state = state_](const Image &, const VectorizerParams &) {
            std::unique_lock lock(state->mutex);
            const int call = state->calls++;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released > call; });
            const Answer answer =
                call < int(state->answers.size()) ? state->answers[std::size_t(call)] : Answer::success;
            if (answer == Answer::vectorizerError)
                throw VectorizerError::ffiFailed(QStringLiteral("call %1").arg(call));
            if (answer == Answer::otherException)
                throw std::runtime_error("boom");
            return TraceResult{QStringLiteral("pdf %1").arg(call).toUtf8(),
                               QStringLiteral("svg %1").arg(call).toUtf8()};
        };
    }

    void answer(std::vector<Answer> answers)
    {
        const std::lock_guard lock(state_->mutex);
        state_->answers = std::move(answers);
    }

    int calls() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->calls;
    }

    // Lets every call up to and including `call` return.
    void release(int call)
    {
        const std::lock_guard lock(state_->mutex);
        state_->released = std::max(state_->released, call + 1);
        state_->changed.notify_all();
    }

  private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        int calls = 0;
        int released = 0;
        std::vector<Answer> answers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Runs the event loop until `done` holds or five seconds pass; true when it held.
template <typename Done> bool spinUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace nookly::test
