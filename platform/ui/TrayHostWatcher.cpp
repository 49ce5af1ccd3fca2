#include "platform/ui/TrayHostWatcher.h"

#include "platform/ui/X11Tray.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace nookly {

namespace {

// Short enough that a panel restarted in a blink is still seen to change hands.
constexpr int kPollIntervalMs = 250;

std::uint32_t currentHost()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11Tray::hostWindow();
    return QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0;
}

} // namespace

TrayHostWatcher::TrayHostWatcher(QObject *parent) : QObject(parent)
{
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TrayHostWatcher::poll);
}

void TrayHostWatcher::watch(bool active)
{
    if (active == timer_.isActive())
        return;
    if (active) {
        host_ = currentHost();
        timer_.start();
    } else {
        timer_.stop();
    }
}

bool TrayHostWatcher::hostPresent()
{
    return currentHost() != 0;
}

void TrayHostWatcher::poll()
{
    const std::uint32_t host = currentHost();
    if (host == host_) {
        if (host != 0)
            Q_EMIT hostStays();
        return;
    }
    const bool hadHost = host_ != 0;
    host_ = host;
    if (hadHost && host == 0)
        Q_EMIT hostLeft();
    else if (host != 0)
        Q_EMIT hostArrived();
}

} // namespace nookly
