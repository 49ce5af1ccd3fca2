#include "platform/ui/DesktopColorScheme.h"

#include "platform/ui/DesktopPanelColour.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace nookly {

namespace {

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
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        QDBusVariant inner;
        value.value<QDBusArgument>() >> inner;
        value = inner.variant();
    }
    return value;
}

// 1 prefers dark, 2 prefers light, anything else states no preference.
DesktopColorScheme::Scheme fromPortal(const QVariant &value)
{
    bool ok = false;
    const uint code = unwrapped(value).toUInt(&ok);
    if (!ok)
        return DesktopColorScheme::Scheme::noPreference;
    if (code == 1)
        return DesktopColorScheme::Scheme::dark;
    if (code == 2)
        return DesktopColorScheme::Scheme::light;
    return DesktopColorScheme::Scheme::noPreference;
}

DesktopColorScheme::Scheme fromGtkSettings()
{
    for (const char *version : {"gtk-4.0", "gtk-3.0"}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                    QLatin1String(version) + QStringLiteral("/settings.ini"));
        if (path.isEmpty())
            continue;
        const QSettings file(path, QSettings::IniFormat);
        const QVariant preferDark = file.value(QStringLiteral("Settings/gtk-application-prefer-dark-theme"));
        const QString theme = file.value(QStringLiteral("Settings/gtk-theme-name")).toString();
        const QString flag = preferDark.toString().trimmed().toLower();
        if (flag == QLatin1String("1") || flag == QLatin1String("true") ||
            theme.contains(QLatin1String("dark"), Qt::CaseInsensitive))
            return DesktopColorScheme::Scheme::dark;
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
        const QDBusMessage reply = bus.call(read, QDBus::Block, kPortalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            portalAnswered_ = true;
            portalScheme_ = fromPortal(reply.arguments().constFirst());
        }
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    reread();
}

void DesktopColorScheme::reread()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const auto schemeOf = [](const desktopPanel::Answer &answer) {
        return answer.dark ? Scheme::dark : Scheme::light;
    };
    Scheme scheme = Scheme::noPreference;
    std::optional<QColor> colour;
    std::optional<desktopPanel::Answer> answer = desktopPanel::fromXfconf(bus);
    if (!answer)
        answer = desktopPanel::fromLxqtTheme(desktopPanel::watcherProcess(bus));
    if (!answer)
        answer = desktopPanel::fromXSettings();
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
    if (scheme == scheme_ && colour == colour_)
        return;
    scheme_ = scheme;
    colour_ = colour;
    Q_EMIT changed();
}

void DesktopColorScheme::portalSettingChanged(const QString &group, const QString &key,
                                              const QDBusVariant &value)
{
    if (group != kAppearance || key != kColorScheme)
        return;
    portalAnswered_ = true;
    portalScheme_ = fromPortal(QVariant::fromValue(value));
    reread();
}

} // namespace nookly
