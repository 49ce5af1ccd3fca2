/*
 * Implements the panel sources that DesktopColorScheme asks in turn, each giving an Answer of dark
 * or light and, where it reads one, the panel's colour. Colours are judged by isDarkPanel()
 * through answerFor(), after any translucency is flattened over black. The sources read xfconf
 * over the session bus, the LXQt theme's stylesheet, the XSETTINGS property through Qt's X11
 * connection, the session variable for GNOME, and kdeglobals; each returns none when it has
 * nothing to say, so the caller moves on. watcherProcess() names the program hosting status icons,
 * which the GNOME and LXQt sources use to recognise their panel.
 */
#include "platform/ui/DesktopPanelColor.h"

#include "platform/PanelTint.h"
#include "platform/XSettings.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace nookly::desktopPanel {

namespace {

const QString kXfconf = QStringLiteral("org.xfce.Xfconf");
// Each xfconf call blocks for at most this long; a silent daemon gives none.
constexpr int kCallTimeoutMs = 300;

Answer answerFor(const QColor &colour)
{
    return {isDarkPanel(colour), colour};
}

std::optional<QVariant> xfconfProperty(const QDBusConnection &bus, const QString &property)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kXfconf, QStringLiteral("/org/xfce/Xfconf"), kXfconf,
                                                       QStringLiteral("GetProperty"));
    call << QStringLiteral("xfce4-panel") << property;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The reply's value arrives wrapped in a variant, removed here by plain().
    return plain(reply.arguments().constFirst());
}

QColor over(const QColor &colour, const QColor &below)
{
    // Alpha compositing with an opaque result: (1, 1, 1) at alpha 0.5 over black gives (0.5, 0.5,
    // 0.5).
    const double a = colour.alphaF();
    return QColor::fromRgbF(static_cast<float>(colour.redF() * a + below.redF() * (1 - a)),
                            static_cast<float>(colour.greenF() * a + below.greenF() * (1 - a)),
                            static_cast<float>(colour.blueF() * a + below.blueF() * (1 - a)));
}

QString configFile(const QString &relative)
{
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation, relative);
}

// xcb replies are allocated with malloc and must be released with free(), which this deleter does
// when a Reply goes out of scope.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    // only_if_exists is 0, so the server creates the atom if it does not exist yet; a failed
    // request gives a null reply and XCB_ATOM_NONE.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

QVariant plain(QVariant value)
{
    // Only QDBusVariant layers are removed; a marshalled array stays a QDBusArgument for
    // xfconfArray().
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// An xfconf array arrives as a D-Bus array of variants.
QVariantList xfconfArray(const QVariant &value)
{
    // A value already demarshalled becomes a list through toList(), which is empty for anything
    // that is not a list.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value.toList();
    QVariantList list;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant item;
        argument >> item;
        list << plain(item.variant());
    }
    argument.endArray();
    return list;
}

std::optional<Answer> fromXfconf(const QDBusConnection &bus)
{
    // Asked only while the daemon runs: asking would otherwise start it on any desktop.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kXfconf))
        return std::nullopt;
    // Panel 1 is used when /panels is missing or empty; otherwise the first listed id is the panel
    // read.
    int panel = 1;
    if (const std::optional<QVariant> panels = xfconfProperty(bus, QStringLiteral("/panels"))) {
        const QVariantList ids = xfconfArray(*panels);
        if (!ids.isEmpty())
            panel = ids.constFirst().toInt();
    }
    const QString prefix = QStringLiteral("/panels/panel-%1/").arg(panel);
    const std::optional<QVariant> style = xfconfProperty(bus, prefix + QStringLiteral("background-style"));
    // Only background style 1 leads to reading background-rgba; any other style, or fewer than
    // three channels, goes on to dark-mode.
    if (style && style->toUInt() == 1) {
        const std::optional<QVariant> rgba = xfconfProperty(bus, prefix + QStringLiteral("background-rgba"));
        const QVariantList channels = rgba ? xfconfArray(*rgba) : QVariantList();
        if (channels.size() >= 3) {
            // A missing fourth channel means opaque; rgba [0.2, 0.2, 0.2, 0.5] flattens over black
            // to a 0.1 grey.
            QColor colour =
                QColor::fromRgbF(channels[0].toFloat(), channels[1].toFloat(), channels[2].toFloat(),
                                 channels.size() > 3 ? channels[3].toFloat() : 1.0f);
            return answerFor(over(colour, Qt::black));
        }
    }
    const std::optional<QVariant> dark = xfconfProperty(bus, QStringLiteral("/panels/dark-mode"));
    // A true dark-mode gives dark without a colour; false or absent gives none rather than light,
    // leaving the decision to later sources.
    if (dark && dark->toBool())
        return Answer{true, std::nullopt};
    return std::nullopt;
}

std::optional<QColor> stylesheetColor(const QString &value)
{
    // Matches a hex colour, or an rgb() or rgba() call with an optional fourth value that may end
    // in %.
    static const QRegularExpression colorPattern(QStringLiteral(
        R"((#[0-9a-fA-F]{3,8})|rgba?\(\s*([0-9.]+)\s*,\s*([0-9.]+)\s*,\s*([0-9.]+)\s*(?:,\s*([0-9.]+)(%?))?\s*\))"));
    QList<QColor> colours;
    for (auto it = colorPattern.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QColor colour;
        if (!m.captured(1).isEmpty()) {
            // Hex forms from #rgb to #rrggbbaa are parsed by QColor; one it cannot parse is
            // dropped below.
            colour = QColor(m.captured(1));
        } else {
            colour = QColor(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
            if (!m.captured(5).isEmpty()) {
                const double alpha = m.captured(5).toDouble();
                colour.setAlphaF(static_cast<float>(m.captured(6).isEmpty() ? alpha / 255 : alpha / 100));
            }
        }
        // Translucent colours are flattened over black before averaging.
        if (colour.isValid())
            colours << over(colour, Qt::black);
        // Outside a gradient only the first match counts, so an invalid first match yields none;
        // inside one every stop is collected.
        if (!value.contains(QLatin1String("gradient"), Qt::CaseInsensitive))
            break;
    }
    if (colours.isEmpty())
        return std::nullopt;
    int red = 0;
    int green = 0;
    int blue = 0;
    for (const QColor &c : colours) {
        red += c.red();
        green += c.green();
        blue += c.blue();
    }
    const auto n = static_cast<int>(colours.size());
    // Integer mean of the collected colours: a gradient from #000000 to #ffffff gives (127, 127,
    // 127).
    return QColor(red / n, green / n, blue / n);
}

std::optional<Answer> fromLxqtTheme(const QString &hostProcess)
{
    // A plain substring test, unlike the GNOME check, which compares each colon-separated name
    // whole.
    const bool lxqtSession = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                 .contains(QLatin1String("LXQt"), Qt::CaseInsensitive);
    if (!hostProcess.endsWith(QLatin1String("lxqt-panel")) && !lxqtSession)
        return std::nullopt;
    // The user's config folder is searched first, then lxqt.conf in the system data folders.
    QString conf = configFile(QStringLiteral("lxqt/lxqt.conf"));
    if (conf.isEmpty())
        conf = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("lxqt/lxqt.conf"));
    // QSettings reads an INI file's [General] section as keys outside any group.
    const QString theme =
        conf.isEmpty() ? QString()
                       : QSettings(conf, QSettings::IniFormat).value(QStringLiteral("theme")).toString();
    if (theme.isEmpty())
        return std::nullopt;
    // The stylesheet is found by theme name under the data folders, so a theme "frost" reads
    // lxqt/themes/frost/lxqt-panel.qss.
    const QString sheetPath = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("lxqt/themes/%1/lxqt-panel.qss").arg(theme));
    QFile sheet(sheetPath);
    if (!sheetPath.isEmpty() && sheet.open(QIODevice::ReadOnly)) {
        // Takes the value of the first background or background-color declaration inside the
        // LXQtPanel #BackgroundWidget rule, up to the next ; or }.
        static const QRegularExpression rule(QStringLiteral(
            R"(LXQtPanel\s+#BackgroundWidget\s*\{[^}]*?background(?:-color)?\s*:\s*([^;}]+))"));
        const QRegularExpressionMatch m = rule.match(QString::fromUtf8(sheet.readAll()));
        if (m.hasMatch())
            if (const std::optional<QColor> colour = stylesheetColor(m.captured(1)))
                return answerFor(*colour);
    }
    // Nothing to read: the name is the last guess.
    return Answer{theme.contains(QLatin1String("dark"), Qt::CaseInsensitive), std::nullopt};
}

std::optional<Answer> fromXSettings()
{
    // Without Qt's X11 connection there is no XSETTINGS owner to ask, so the source gives none.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    // The screen is the number after the last '.' that follows the last ':', so ":0.1" gives
    // screen 1, while ":0" and "host.example:0" give 0.
    if (const qsizetype dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
        screen = display.mid(dot + 1).toInt();
    // The selection _XSETTINGS_S<n> is owned by the settings manager's window for screen n, whose
    // property is read below.
    const xcb_atom_t selection = atom(connection, "_XSETTINGS_S" + QByteArray::number(screen));
    const xcb_atom_t property = atom(connection, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    Reply<xcb_get_property_reply_t> value(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, owner->owner, property, property, 0, 1u << 20), nullptr));
    if (!value)
        return std::nullopt;
    const QByteArray data(static_cast<const char *>(xcb_get_property_value(value.get())),
                          xcb_get_property_value_length(value.get()));
    // Only the theme name is used; whether it contains "dark", in any case, is the whole test.
    const std::optional<QString> theme = xsettingsString(data, "Net/ThemeName");
    if (!theme || theme->isEmpty())
        return std::nullopt;
    return Answer{theme->contains(QLatin1String("dark"), Qt::CaseInsensitive), std::nullopt};
}

std::optional<Answer> fromGnomeShell(const QString &hostProcess)
{
    // Each colon-separated name is compared whole and case-insensitively, so "ubuntu:GNOME"
    // matches.
    const bool gnomeSession = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                  .split(QLatin1Char(':'))
                                  .contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
    if (!hostProcess.endsWith(QLatin1String("gnome-shell")) && !gnomeSession)
        return std::nullopt;
    // The default shell theme's top bar is black whatever the colour scheme.
    return answerFor(QColor(0, 0, 0));
}

std::optional<Answer> fromKdeGlobals()
{
    // configFile() searches the user's config folder first, then the system ones.
    const QString path = configFile(QStringLiteral("kdeglobals"));
    if (path.isEmpty())
        return std::nullopt;
    const QSettings file(path, QSettings::IniFormat);
    // "r,g,b" reads as a list of three texts.
    const QStringList rgb = file.value(QStringLiteral("Colors:Window/BackgroundNormal")).toStringList();
    // A BackgroundNormal of "49,54,59" gives that colour; fewer than three parts falls back to the
    // scheme's name.
    if (rgb.size() >= 3)
        return answerFor(
            QColor(rgb[0].trimmed().toInt(), rgb[1].trimmed().toInt(), rgb[2].trimmed().toInt()));
    const QString scheme = file.value(QStringLiteral("ColorScheme")).toString(); // in [General]
    if (scheme.isEmpty())
        return std::nullopt;
    return Answer{scheme.contains(QLatin1String("dark"), Qt::CaseInsensitive), std::nullopt};
}

QString watcherProcess(const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface())
        return {};
    // Asks the bus which process owns the watcher name; an unowned name gives an invalid reply and
    // an empty result.
    const QDBusReply<uint> pid = bus.interface()->servicePid(QStringLiteral("org.kde.StatusNotifierWatcher"));
    if (!pid.isValid())
        return {};
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid.value()));
    if (!commandLine.open(QIODevice::ReadOnly))
        return {};
    // cmdline holds NUL-separated arguments; the first is the program as launched, such as
    // /usr/bin/gnome-shell, which callers match by its ending.
    return QString::fromLocal8Bit(commandLine.readAll().split('\0').constFirst());
}

} // namespace nookly::desktopPanel
