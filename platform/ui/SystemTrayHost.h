#pragma once

#include "platform/OncePerTurn.h"
#include "platform/TrayPlacement.h"
#include "platform/ui/DesktopColorScheme.h"
#include "platform/ui/StatusNotifierHost.h"
#include "platform/ui/StatusNotifierTray.h"
#include "platform/ui/TrayHost.h"
#include "platform/ui/TrayHostWatcher.h"
#include "platform/ui/X11Tray.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class QDBusVariant;
class QSystemTrayIcon;
class QWidget;

namespace nookly {

// The tray items. While a StatusNotifier watcher owns its name on the session bus, they are
// our own StatusNotifierItems (StatusNotifierTray): Qt 6.4 picks its protocol once per process
// and serves no menu for us. Otherwise they are XEmbed items, real QSystemTrayIcons, each
// window as wide as its picture; the host follows the watcher coming and going and moves the
// row between the two. StatusNotifier hosts, and some XEmbed panels, make every slot square:
// there a piece wider than the bar is high spans several items (TrayRow). XEmbed panels differ
// in where they put an item that arrives (trayer before the others, tint2 after them), so the
// host reads where the panel placed the row and places it again the other way round when it
// reads backwards; with no geometry to read, items go in registration order. Every docked
// window is measured whenever the panel docks, moves or resizes it, and where the panel squares
// its slots the pictures are cut to the slots' size. The row is built again whenever a tray
// host appears, so a panel that starts late or restarts gets it whole. Wayland has no XEmbed
// tray: there the row waits for a StatusNotifier watcher. Nothing is polled: the X
// server and the desktop's settings announce what changes.
// Template pictures and the bracket marks take the panel's tint: the colour behind the items,
// else the desktop's colour scheme, else the palette's window text; they are repainted when
// any of these changes.
class SystemTrayHost : public QObject, public TrayHost {
    Q_OBJECT

  public:
    explicit SystemTrayHost(QObject *parent = nullptr);
    ~SystemTrayHost() override;

    void showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                 std::function<void()> activated) override;
    void setToolTip(const QString &toolTip) override;
    void hideAll() override;

    // The items shown, in the row's order.
    QList<QSystemTrayIcon *> items() const;
    // The tint template pictures are painted with now.
    QColor paintedTint() const { return paintedTint_; }
    // The bus names of the StatusNotifierItems shown, in row order; empty while on XEmbed.
    QStringList statusNotifierItems() const { return notifier_.serviceNames(); }

  Q_SIGNALS:
    // The panel placed the row and its order was checked (or there was nothing to read).
    void rowPlaced();

  private Q_SLOTS:
    void xfconfPropertyChanged(const QString &channel, const QString &property, const QDBusVariant &value);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Item {
        std::unique_ptr<QSystemTrayIcon> icon;
        QPointer<QWidget> window; // Qt's private window of the docked item
        QMetaObject::Connection windowLost;
    };

    void createItems();
    void showOnXEmbed();
    void showOnNotifier();
    QList<QList<QImage>> notifierPictures() const;
    void readPanelAt(QPoint at);
    std::optional<QColor> contrastEdge() const;
    void placeItems();
    void dockNext();
    void showItem(size_t index);
    void hideItems();
    void measure();
    bool followSlots(const QList<QRect> &windows);
    void keepOnOneLine(const QList<x11Tray::Docked> &docked);
    void rebuildForNewHost();
    void followAppearance();
    void readPanelBehindItems();
    QColor templateTint() const;
    void paintItems();
    void popUpMenu(QPoint at);

    std::vector<Item> items_;
    TrayRow row_;
    QString toolTip_;
    MenuFactory makeMenu_;
    std::function<void()> activated_;

    trayPlacement::OrderCheck order_;
    std::vector<size_t> toDock_; // items still to dock, in the order the panel is to get them
    QTimer dockTimer_;
    bool hostCheckPending_ = false; // the row's first item docks after the watcher started
    // The side of the current tray host's square slots in device pixels, as its docked windows
    // last showed them; none while it lets every item keep its width.
    std::optional<int> squareSlot_;
    int reshows_ = 0;                        // rows shown again for the slots since the last new row
    std::optional<QSize> pendingWindowSize_; // for the item window showItem is creating
    QList<QWidget *> windowsBefore_;         // the top-level windows before it
    bool placed_ = false;                    // rowPlaced was told for the row on the panel
    int stillChecks_ = 0;
    QList<QRect> lastGeometry_;
    // Items dock one after the other and the panel moves the earlier ones as later ones come:
    // the row is measured once it has stood still for a moment after the last change.
    QTimer measureTimer_;
    // A panel that has not docked the row by then reports no geometry: the order stays as it is.
    QTimer placementDeadline_;
    // Qt docks its items again on its own when a tray host comes, in windows of its default
    // size: when it replaces a window of ours, the row is shown again.
    OncePerTurn rebuild_{this, [this] { rebuildForNewHost(); }};

    TrayHostWatcher watcher_;
    DesktopColorScheme scheme_;
    std::optional<QColor> panelColor_;
    // A reading around a click that disagrees with what was known, kept until one agrees.
    std::optional<QColor> unconfirmedReading_;
    QColor paintedTint_;
    bool paintedEdge_ = false;
    QList<QSize> paintedFor_; // the docked windows' sizes the pictures were drawn for

    StatusNotifierTray notifier_;
    bool onNotifier_ = false;
    // What the StatusNotifier host of the moment does; read again when another comes or its
    // settings change.
    std::optional<StatusNotifierHost> notifierHost_;
    const StatusNotifierHost &notifierHost();
};

} // namespace nookly
