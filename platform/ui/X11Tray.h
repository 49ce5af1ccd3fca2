#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>

#include <cstdint>
#include <optional>

class QWidget;

namespace nookly {

// What the X server knows of the system tray and of the windows docked in it. Every function
// answers nothing (0, nullopt) when the application does not run on X11.
namespace x11Tray {

// The window that owns the tray selection of the default screen, the tray host; 0 when no
// tray host runs.
std::uint32_t hostWindow();

// A docked window and the slot it was docked into (the host's window that is its parent), in
// root coordinates and device pixels.
struct Docked {
    QRect window;
    QRect slot;
};

// Where the tray host put `window`, once it is docked (its parent is no longer the root
// window) and shown; nullopt before, or once it has left the tray.
std::optional<Docked> docked(const QWidget &window);

// The top-level window (a panel, a window manager's frame) that covers `point` of the root
// window, and its extent, in root coordinates; nullopt where only the root window is.
std::optional<QRect> topLevelAt(QPoint point);

} // namespace x11Tray

// The X events the tray follows, so that nothing needs to be asked again and again: the tray
// selection changing hands (the MANAGER message a new host sends to the root window, the old
// host's window being destroyed), the desktop's XSETTINGS changing, and our own windows being
// docked, moved, resized, mapped or exposed. Quiet elsewhere than on X11.
class X11TrayEvents : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    explicit X11TrayEvents(QObject *parent = nullptr);
    ~X11TrayEvents() override;

    // Asks the tray selection's owner once and follows it from then on; answers it (0: none).
    std::uint32_t followHost();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  Q_SIGNALS:
    // A tray host took the selection (`owner`), or the one there was has gone (0).
    void hostChanged(std::uint32_t owner);
    // The XSETTINGS manager published new settings, came or went.
    void settingsChanged();
    // One of this process's windows was docked, configured, mapped, unmapped or exposed.
    void windowChanged(std::uint32_t window);

  private:
    void followSettings(std::uint32_t owner);

    std::uint32_t trayAtom_ = 0;
    std::uint32_t settingsAtom_ = 0;
    std::uint32_t settingsPropertyAtom_ = 0;
    std::uint32_t managerAtom_ = 0;
    std::uint32_t host_ = 0;
    std::uint32_t settingsOwner_ = 0;
};

} // namespace nookly
