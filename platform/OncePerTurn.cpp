/*
 * Coalesces schedule() calls: pending_ stays set from the first call until the zero-delay timer on
 * context_ clears it, just before running action_, so the action may schedule again.
 */
#include "platform/OncePerTurn.h"

#include <QTimer>

namespace nookly {

OncePerTurn::OncePerTurn(QObject *context, std::function<void()> action)
    : context_(context), action_(std::move(action))
{
}

void OncePerTurn::schedule()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, context_, [this] {
        pending_ = false;
        action_();
    });
}

} // namespace nookly
