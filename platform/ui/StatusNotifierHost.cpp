/*
 * Finds out which program hosts the tray and what it is known to do. StatusNotifierHost::of asks
 * the bus which program owns the watcher, sorts its path into a kind, and then reads that
 * desktop's own settings for item order and icon size. xfce's settings come from the xfconf daemon
 * over D-Bus, LXQt's from panel.conf, and GNOME's from running gsettings. xfceKnownItems reuses
 * the same xfconf read for the tray's remembered ids. Settings that cannot be read leave the size
 * unset or the list absent; nothing fails.
 */
#include "platform/ui/StatusNotifierHost.h"

#include "platform/ui/DesktopPanelColor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace nookly {

namespace {

const QString kXfconf = QStringLiteral("org.xfce.Xfconf");
// Each blocking xfconf call holds the caller for at most this long when the daemon does not
// answer.
constexpr int kCallTimeoutMs = 300;
// xfce4-panel's default tray icon size; GNOME Shell's panel icon size.
constexpr int kXfceIconSize = 22;
constexpr int kGnomePanelIconSize = 16;
constexpr int kLxqtIconSize = 22;
constexpr int kLxqtPanelSize = 32;

// The settings of xfce's systray plugin(s) under "/plugins", keys relative to the plugin.
std::optional<QVariantMap> xfceTraySettings(const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kXfconf))
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(kXfconf, QStringLiteral("/org/xfce/Xfconf"), kXfconf,
                                                       QStringLiteral("GetAllProperties"));
    call << QStringLiteral("xfce4-panel") << QStringLiteral("/plugins");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariantMap properties;
    reply.arguments().constFirst().value<QDBusArgument>() >> properties;
    // The first property whose value is "systray" names the plugin, in the map's key order. For a
    // key "/plugins/plugin-5", its setting "/plugins/plugin-5/icon-size" is stored as "icon-size".
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (desktopPanel::plain(it.value()).toString() != QLatin1String("systray"))
            continue;
        QVariantMap tray;
        const QString prefix = it.key() + QLatin1Char('/');
        for (auto setting = properties.cbegin(); setting != properties.cend(); ++setting)
            if (setting.key().startsWith(prefix))
                tray.insert(setting.key().mid(prefix.size()), desktopPanel::plain(setting.value()));
        return tray;
    }
    return std::nullopt;
}

std::optional<int> gnomeIconSizeSetting()
{
    // The extension keeps it in GSettings; gsettings reads them wherever they are stored.
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(gsettings,
                  {QStringLiteral("get"), QStringLiteral("org.gnome.shell.extensions.appindicator"),
                   QStringLiteral("icon-size")});
    // A start that fails, a wait longer than a second, or a nonzero exit all give no setting, and
    // so the default size.
    if (!process.waitForFinished(1000) || process.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const int size = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(size) : std::nullopt;
}

} // namespace

StatusNotifierHost::Kind StatusNotifierHost::kindOf(const QString &program)
{
    // xfce runs its tray plugin in a wrapper program of its own.
    if (program.contains(QLatin1String("xfce4")))
        return Kind::xfce;
    if (program.endsWith(QLatin1String("lxqt-panel")))
        return Kind::lxqt;
    if (program.endsWith(QLatin1String("gnome-shell")))
        return Kind::gnome;
    return Kind::other;
}

std::optional<int> StatusNotifierHost::lxqtIconSize(const QString &panelConf)
{
    if (panelConf.isEmpty())
        return std::nullopt;
    QSettings conf(panelConf, QSettings::IniFormat);
    for (const QString &panel : conf.childGroups()) {
        const QStringList plugins = conf.value(panel + QStringLiteral("/plugins")).toStringList();
        for (const QString &plugin : plugins)
            if (conf.value(plugin.trimmed() + QStringLiteral("/type")).toString() ==
                QLatin1String("statusnotifier")) {
                // Its buttons keep a frame of 2 pixels inside the panel's height: a larger
                // icon size is drawn smaller (measured with lxqt-panel 1.2).
                const int size = conf.value(panel + QStringLiteral("/iconSize"), kLxqtIconSize).toInt();
                const int height = conf.value(panel + QStringLiteral("/size"), kLxqtPanelSize).toInt();
                // An icon size of 24 in a 26-pixel panel gives min(24, 22) = 22. With both keys
                // absent, the defaults give min(22, 28) = 22. Only the first panel that holds the
                // plugin counts.
                return std::min(size, height - 4);
            }
    }
    return std::nullopt;
}

int StatusNotifierHost::gnomeIconSize(std::optional<int> setting)
{
    // An absent, zero or negative setting all fall back to 16.
    return setting && *setting > 0 ? *setting : kGnomePanelIconSize;
}

StatusNotifierHost StatusNotifierHost::of(const QDBusConnection &bus)
{
    StatusNotifierHost host;
    host.kind = kindOf(desktopPanel::watcherProcess(bus));
    switch (host.kind) {
    case Kind::xfce:
        // xfce's order holds even when xfconf does not answer; only the icon size then stays
        // unset.
        host.order = HostOrder::remembers;
        if (const std::optional<QVariantMap> tray = xfceTraySettings(bus)) {
            const int size = tray->value(QStringLiteral("icon-size"), kXfceIconSize).toInt();
            // A size of 0 or less from the settings is replaced by xfce's default of 22.
            host.iconSize = size > 0 ? size : kXfceIconSize;
        }
        break;
    case Kind::lxqt:
        // LXQt keeps the default order of appending.
        host.iconSize = lxqtIconSize(
            QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("lxqt/panel.conf")));
        break;
    case Kind::gnome:
        host.order = HostOrder::prepends;
        host.iconSize = gnomeIconSize(gnomeIconSizeSetting());
        break;
    case Kind::other:
        break;
    }
    return host;
}

std::optional<QStringList> xfceKnownItems(const QDBusConnection &bus)
{
    // The settings are read again on each call, so the list follows the tray's current state.
    const std::optional<QVariantMap> tray = xfceTraySettings(bus);
    if (!tray)
        return std::nullopt;
    QStringList known;
    for (const QVariant &id : desktopPanel::xfconfArray(tray->value(QStringLiteral("known-items"))))
        known << id.toString();
    return known;
}

} // namespace nookly
