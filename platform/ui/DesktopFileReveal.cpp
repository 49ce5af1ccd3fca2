#include "platform/ui/DesktopFileReveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace nookly {

namespace {

constexpr const char *service = "org.freedesktop.FileManager1";

bool showItems(const QList<QUrl> &items)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A registered name or one the bus can start on demand.
    const QString name = QString::fromLatin1(service);
    const bool registered = bus.interface()->isServiceRegistered(name).value();
    const QStringList activatable = bus.interface()->activatableServiceNames().value();
    if (!registered && !activatable.contains(name))
        return false;
    QStringList uris;
    for (const QUrl &item : items)
        uris.append(item.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(name, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       name, QStringLiteral("ShowItems"));
    call << uris << QString(); // no startup notification id
    // Not waited for: a file manager being started must not hold up the window.
    return bus.send(call);
}

} // namespace

void DesktopFileReveal::reveal(const QList<QUrl> &items)
{
    if (items.isEmpty())
        return;
    if (showItems(items))
        return;
    const QString folder = QFileInfo(items.first().toLocalFile()).absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace nookly
