/*
 * Turns the tray owner changes that X11TrayEvents reports into hostArrived and hostLeft signals.
 * It sends them only while watch(true) is in effect, and only when the owner differs from the last
 * one seen.
 */
#include "platform/ui/TrayHostWatcher.h"

namespace nookly {

TrayHostWatcher::TrayHostWatcher(QObject *parent) : QObject(parent)
{
    connect(&events_, &X11TrayEvents::hostChanged, this, &TrayHostWatcher::hostChanged);
}

void TrayHostWatcher::watch(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    // Starting from the current owner means a host that is already present when watching begins
    // raises no hostArrived.
    if (active)
        host_ = events_.followHost();
}

bool TrayHostWatcher::hostPresent()
{
    return x11Tray::hostWindow() != 0;
}

void TrayHostWatcher::hostChanged(std::uint32_t owner)
{
    if (!active_ || owner == host_)
        return;
    const bool hadHost = host_ != 0;
    host_ = owner;
    // A direct handover from one host to another counts as an arrival, with no departure signalled
    // first.
    if (hadHost && owner == 0)
        Q_EMIT hostLeft();
    else if (owner != 0)
        Q_EMIT hostArrived();
}

} // namespace nookly
