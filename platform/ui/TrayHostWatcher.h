#pragma once

#include "platform/ui/X11Tray.h"

#include <QObject>

#include <cstdint>

namespace nookly {

// Follows the X11 system tray's host: tells when one appears (also when another takes over
// from the one before, as a restarted panel does) and when it goes. It learns this from the X
// server's events, never by asking again and again. Elsewhere than on X11 there is no XEmbed
// tray and it tells nothing.
class TrayHostWatcher : public QObject {
    Q_OBJECT

  public:
    explicit TrayHostWatcher(QObject *parent = nullptr);

    // Tells of changes only while active; watching again starts from the host of that moment.
    void watch(bool active);

    // Asks now.
    static bool hostPresent();

    // The X events behind it, which the tray host also follows for its windows and settings.
    X11TrayEvents &events() { return events_; }

  Q_SIGNALS:
    void hostArrived();
    void hostLeft();

  private:
    void hostChanged(std::uint32_t owner);

    X11TrayEvents events_;
    bool active_ = false;
    std::uint32_t host_ = 0; // 0: none
};

} // namespace nookly
