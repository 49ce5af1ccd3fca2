#include "platform/ui/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QCursor>

namespace nookly {

namespace {

const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

QDBusConnection openConnection(const QString &busAddress, const QString &name)
{
    return busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                : QDBusConnection::connectToBus(busAddress, name);
}

} // namespace

StatusNotifierItem::StatusNotifierItem(const QString &busAddress, int serial, const QString &id,
                                       const QString &title, DBusMenuExporter::MenuFactory makeMenu,
                                       Actions actions, QObject *parent)
    : QObject(parent), busAddress_(busAddress),
      connectionName_(QStringLiteral("nookly-status-item-%1").arg(serial)), connection_(connectionName_),
      serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(serial)),
      id_(id), title_(title), menu_(std::move(makeMenu)), actions_(std::move(actions))
{
    registerStatusNotifierTypes();
}

StatusNotifierItem::~StatusNotifierItem()
{
    // Released at once, so the watcher drops the item before a new row registers.
    withdraw();
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool StatusNotifierItem::publish()
{
    if (onBus_)
        return true;
    // Connecting takes the bus several round trips: each item pays them as it is first
    // published, one registration at a time, not the whole row in one turn of the event loop.
    if (!connection_.isConnected())
        connection_ = openConnection(busAddress_, connectionName_);
    if (!connection_.isConnected())
        return false;
    picturesRead_ = false;
    // The name first: a host that finds the object on the bus by itself then knows it by the
    // name it is registered under, and takes it once.
    constexpr auto exported = QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots |
                              QDBusConnection::ExportAllSignals;
    onBus_ = connection_.registerService(serviceName_) &&
             connection_.registerObject(kMenuPath, &menu_, exported) &&
             connection_.registerObject(kItemPath, this, exported);
    return onBus_;
}

void StatusNotifierItem::withdraw()
{
    if (!connection_.isConnected())
        return;
    connection_.unregisterService(serviceName_);
    connection_.unregisterObject(kMenuPath);
    connection_.unregisterObject(kItemPath);
    onBus_ = false;
}

QDBusObjectPath StatusNotifierItem::menu() const
{
    return QDBusObjectPath(kMenuPath);
}

QList<SniPixmap> StatusNotifierItem::iconPixmap() const
{
    // Read through the bus only: hosts read it when they place the item.
    if (!picturesRead_) {
        picturesRead_ = true;
        QMetaObject::invokeMethod(
            const_cast<StatusNotifierItem *>(this),
            [this] {
                if (picturesReadHandler_)
                    picturesReadHandler_();
            },
            Qt::QueuedConnection);
    }
    return pixmaps_;
}

void StatusNotifierItem::setPictures(const QList<QImage> &pictures)
{
    pixmaps_.clear();
    for (const QImage &picture : pictures)
        if (!picture.isNull())
            pixmaps_ << sniPixmap(picture);
    Q_EMIT NewIcon();
}

void StatusNotifierItem::setToolTip(const QString &toolTip)
{
    if (toolTip == toolTip_)
        return;
    toolTip_ = toolTip;
    Q_EMIT NewToolTip();
}

void StatusNotifierItem::Activate(int x, int y)
{
    if (actions_.pointedAt)
        actions_.pointedAt(QPoint(x, y));
    if (actions_.activated)
        actions_.activated();
}

void StatusNotifierItem::SecondaryActivate(int x, int y)
{
    if (actions_.pointedAt)
        actions_.pointedAt(QPoint(x, y));
}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    if (actions_.pointedAt)
        actions_.pointedAt(QPoint(x, y));
    if (actions_.contextMenu)
        actions_.contextMenu(QPoint(x, y));
}

void StatusNotifierItem::Scroll(int delta, const QString &orientation)
{
    Q_UNUSED(delta);
    Q_UNUSED(orientation);
    // Scrolling carries no position; the pointer is over the item while it scrolls.
    if (actions_.pointedAt)
        actions_.pointedAt(QCursor::pos());
}

} // namespace nookly
