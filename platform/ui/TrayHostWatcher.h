#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace nookly {

// Follows the system tray's host: tells when one appears (also when another takes over from
// the one before, as a restarted panel does) and when it goes. On X11 the host is the owner of
// the tray selection; elsewhere only whether Qt sees a tray at all.
class TrayHostWatcher : public QObject {
    Q_OBJECT

  public:
    explicit TrayHostWatcher(QObject *parent = nullptr);

    // Polls only while something is shown, so an idle application does not wake up for it;
    // watching again starts from the host of that moment.
    void watch(bool active);

    // Asks now, without waiting for the next poll.
    static bool hostPresent();

  Q_SIGNALS:
    void hostArrived();
    void hostLeft();
    // Every poll that finds the same host as the one before: a restarted panel can come back
    // under the same window id between two polls.
    void hostStays();

  private:
    void poll();

    QTimer timer_;
    std::uint32_t host_ = 0; // 0: none; elsewhere than X11, 1 while a tray is seen
};

} // namespace nookly
