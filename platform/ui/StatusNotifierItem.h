#pragma once

#include "platform/ui/DBusMenuExporter.h"
#include "platform/ui/StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QImage>
#include <QObject>
#include <QPoint>

#include <functional>

namespace nookly {

// One org.kde.StatusNotifierItem on the session bus, with its menu over dbusmenu. Every item has
// a connection and a bus name of its own, since a connection serves one item at the
// conventional path and every host accepts a bus name. The connection, the name and the
// objects are published only when the item is about to register, since a host that looks for
// items on the bus by itself (GNOME's extension does, when it starts) takes every item it finds
// at once, in an order of its own.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(int WindowId READ windowId CONSTANT)
    Q_PROPERTY(QString IconName READ empty CONSTANT)
    Q_PROPERTY(QString IconThemePath READ empty CONSTANT)
    Q_PROPERTY(QList<nookly::SniPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty CONSTANT)
    Q_PROPERTY(QList<nookly::SniPixmap> OverlayIconPixmap READ noPixmaps CONSTANT)
    Q_PROPERTY(QString AttentionIconName READ empty CONSTANT)
    Q_PROPERTY(QList<nookly::SniPixmap> AttentionIconPixmap READ noPixmaps CONSTANT)
    Q_PROPERTY(QString AttentionMovieName READ empty CONSTANT)
    Q_PROPERTY(nookly::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT)

  public:
    struct Actions {
        std::function<void()> activated;         // a left click
        std::function<void(QPoint)> contextMenu; // a host that does not show the menu itself
        std::function<void(QPoint)> pointedAt;   // where a host says the item was used
    };

    // An item on the bus at `busAddress` (empty: the session bus) under the name
    // org.kde.StatusNotifierItem-<pid>-<serial>, on a connection of its own that publish()
    // opens. `id` and `title` sort in row order.
    StatusNotifierItem(const QString &busAddress, int serial, const QString &id, const QString &title,
                       DBusMenuExporter::MenuFactory makeMenu, Actions actions, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Connects if need be and puts the name and the objects on the bus (again), as unread;
    // whether they are ours.
    bool publish();
    // Takes them off the bus; the connection stays.
    void withdraw();
    bool isOnBus() const { return onBus_; }
    QString serviceName() const { return serviceName_; }
    // The connection's unique name, which watchers may list instead of the service name; empty
    // before the item was first published.
    QString uniqueName() const { return connection_.baseService(); }
    QDBusConnection connection() const { return connection_; }

    // The item's pictures, the first at the size it is shown at, the others larger for hosts
    // that draw at a higher pixel ratio.
    void setPictures(const QList<QImage> &pictures);
    void setToolTip(const QString &toolTip);
    // The hosts ask for the menu again before they show it next.
    void invalidateMenu() { menu_.invalidate(); }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return id_; }
    QString title() const { return title_; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString empty() const { return {}; }
    QList<SniPixmap> iconPixmap() const;
    // Whether anyone (a host) has read the pictures since the item came on the bus.
    bool picturesRead() const { return picturesRead_; }
    // Called (from the event loop) when a host first reads the pictures.
    void onPicturesRead(std::function<void()> handler) { picturesReadHandler_ = std::move(handler); }
    QList<SniPixmap> noPixmaps() const { return {}; }
    SniToolTip toolTip() const { return {QString(), {}, toolTip_, QString()}; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

  public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

  Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

  private:
    QString busAddress_;
    QString connectionName_;
    QDBusConnection connection_;
    QString serviceName_;
    QString id_;
    QString title_;
    QString toolTip_;
    QList<SniPixmap> pixmaps_;
    DBusMenuExporter menu_;
    Actions actions_;
    bool onBus_ = false;
    mutable bool picturesRead_ = false;
    std::function<void()> picturesReadHandler_;
};

} // namespace nookly
