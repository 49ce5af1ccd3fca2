/*
 * Works out whether the desktop's panel is dark or light, and its colour where known, and keeps
 * that current. The constructor reads the portal's colour-scheme once with a short blocking call,
 * subscribes to the portal's and xfconf's change signals on the session bus, and watches the
 * settings files; each of these leads to reread(). reread() tries the panel sources from
 * DesktopPanelColor in turn, then the portal answer kept in portalScheme_, then the GTK settings
 * files, then kdeglobals. It emits changed() only when the scheme or the colour differs from what
 * was held.
 */
#include "platform/ui/DesktopColorScheme.h"

#include "platform/ui/DesktopPanelColor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace nookly {

namespace {

// Where the portal's Settings interface lives on the session bus, and the namespace and key of the
// colour preference within it.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// A portal is asked once at start; a session without one must not hold up the launch.
constexpr int kPortalTimeoutMs = 500;

// The portal wraps its answer in one or two variants, depending on its version.
QVariant unwrapped(QVariant value)
{
    // Peels every QDBusVariant layer; a value still marshalled as a QDBusArgument is then read out
    // as one more variant.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        QDBusVariant inner;
        value.value<QDBusArgument>() >> inner;
        value = inner.variant();
    }
    return value;
}

} // namespace

// 1 prefers dark, 2 prefers light, anything else states no preference.
DesktopColorScheme::Scheme DesktopColorScheme::fromPortal(const QVariant &value)
{
    bool ok = false;
    // Anything that does not convert to an unsigned number counts as no preference, as do 0 and
    // values above 2.
    const uint code = unwrapped(value).toUInt(&ok);
    if (!ok)
        return DesktopColorScheme::Scheme::noPreference;
    if (code == 1)
        return DesktopColorScheme::Scheme::dark;
    if (code == 2)
        return DesktopColorScheme::Scheme::light;
    return DesktopColorScheme::Scheme::noPreference;
}

namespace {

const QString kXfconf = QStringLiteral("org.xfce.Xfconf");

// The settings files that say what the panel is, where they are (or would be) kept.
QStringList settingsFiles()
{
    // Paths whether or not the files exist yet, so watchFiles() can watch either the file or its
    // folder.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {config + QStringLiteral("/gtk-3.0/settings.ini"),
            config + QStringLiteral("/gtk-4.0/settings.ini"), config + QStringLiteral("/lxqt/lxqt.conf"),
            config + QStringLiteral("/kdeglobals")};
}

DesktopColorScheme::Scheme fromGtkSettings()
{
    // gtk-4.0 is read before gtk-3.0 and the first file holding either key decides: a gtk-4.0 file
    // with only gtk-theme-name=Adwaita gives light and gtk-3.0 is not read.
    for (const char *version : {"gtk-4.0", "gtk-3.0"}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                    QLatin1String(version) + QStringLiteral("/settings.ini"));
        if (path.isEmpty())
            continue;
        const QSettings file(path, QSettings::IniFormat);
        const QVariant preferDark = file.value(QStringLiteral("Settings/gtk-application-prefer-dark-theme"));
        const QString theme = file.value(QStringLiteral("Settings/gtk-theme-name")).toString();
        // The flag is compared as trimmed lower-case text, so "True", " 1" and "true" all prefer
        // dark.
        const QString flag = preferDark.toString().trimmed().toLower();
        if (flag == QLatin1String("1") || flag == QLatin1String("true") ||
            theme.contains(QLatin1String("dark"), Qt::CaseInsensitive))
            return DesktopColorScheme::Scheme::dark;
        // Either key present without a dark sign means light; a file with neither key passes on to
        // the next version.
        if (preferDark.isValid() || !theme.isEmpty())
            return DesktopColorScheme::Scheme::light;
    }
    return DesktopColorScheme::Scheme::noPreference;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface,
                                                           QStringLiteral("Read"));
        read << kAppearance << kColorScheme;
        // Blocks for at most kPortalTimeoutMs; on an error or timeout portalAnswered_ stays false
        // and the portal is skipped by reread() until it sends a change.
        const QDBusMessage reply = bus.call(read, QDBus::Block, kPortalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            portalAnswered_ = true;
            portalScheme_ = fromPortal(reply.arguments().constFirst());
        }
        // The subscriptions are made whether or not the portal answered, so a portal or xfconf
        // daemon that appears later is still heard.
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
        bus.connect(kXfconf, QStringLiteral("/org/xfce/Xfconf"), kXfconf, QStringLiteral("PropertyChanged"),
                    this, SLOT(xfconfPropertyChanged(QString, QString, QDBusVariant)));
    }
    // A file written anew (as editors and settings tools save) drops out of the watch: each
    // change watches again what is there.
    connect(&files_, &QFileSystemWatcher::fileChanged, this, [this] {
        watchFiles();
        reread();
    });
    connect(&files_, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchFiles();
        reread();
    });
    // The first reread() fills scheme_ and color_ before the constructor returns.
    watchFiles();
    reread();
}

void DesktopColorScheme::watchFiles()
{
    for (const QString &path : settingsFiles()) {
        if (QFileInfo::exists(path)) {
            // The watcher's own list is checked first so a watched path is not added twice.
            if (!files_.files().contains(path))
                files_.addPath(path);
            continue;
        }
        // Not there yet: its folder says when it comes (the configuration folder itself is
        // where the application writes its own settings, so not that one).
        const QString folder = QFileInfo(path).path();
        // A folder that does not exist is not watched either; it is only picked up by a later call
        // of watchFiles().
        if (folder != QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) &&
            QFileInfo::exists(folder) && !files_.directories().contains(folder))
            files_.addPath(folder);
    }
}

void DesktopColorScheme::reread()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const auto schemeOf = [](const desktopPanel::Answer &answer) {
        return answer.dark ? Scheme::dark : Scheme::light;
    };
    Scheme scheme = Scheme::noPreference;
    std::optional<QColor> colour;
    // The process holding the StatusNotifierWatcher name lets the GNOME and LXQt sources recognise
    // their panel even when the session variable does not name them.
    const QString host = desktopPanel::watcherProcess(bus);
    std::optional<desktopPanel::Answer> answer = desktopPanel::fromGnomeShell(host);
    if (!answer)
        answer = desktopPanel::fromXfconf(bus);
    if (!answer)
        answer = desktopPanel::fromLxqtTheme(host);
    if (!answer)
        answer = desktopPanel::fromXSettings();
    // A panel source wins over the portal and the files; only it and kdeglobals supply a colour,
    // so a portal or GTK answer leaves color_ empty.
    if (answer) {
        scheme = schemeOf(*answer);
        colour = answer->colour;
    } else if (portalAnswered_ && portalScheme_ != Scheme::noPreference) {
        scheme = portalScheme_;
    } else if (const Scheme gtk = fromGtkSettings(); gtk != Scheme::noPreference) {
        scheme = gtk;
    } else if (const std::optional<desktopPanel::Answer> kde = desktopPanel::fromKdeGlobals()) {
        scheme = schemeOf(*kde);
        colour = kde->colour;
    }
    // Comparing both parts means a colour change under an unchanged scheme still emits changed().
    if (scheme == scheme_ && colour == color_)
        return;
    scheme_ = scheme;
    color_ = colour;
    Q_EMIT changed();
}

void DesktopColorScheme::xfconfPropertyChanged(const QString &channel, const QString &property,
                                               const QDBusVariant &)
{
    // Only the panel channel's /panels properties lead to a reread; other xfconf changes are
    // ignored.
    if (channel == QLatin1String("xfce4-panel") && property.startsWith(QLatin1String("/panels")))
        reread();
}

void DesktopColorScheme::portalSettingChanged(const QString &group, const QString &key,
                                              const QDBusVariant &value)
{
    if (group != kAppearance || key != kColorScheme)
        return;
    // A change signal counts as an answer even when the start-up call failed.
    portalAnswered_ = true;
    portalScheme_ = fromPortal(QVariant::fromValue(value));
    reread();
}

} // namespace nookly
