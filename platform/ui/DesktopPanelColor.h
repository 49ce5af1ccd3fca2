#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace nookly {

// What a desktop's own settings say about its panel, for a tray item that cannot read the
// colour behind it. Each source answers a colour when it names one, else whether the panel
// is dark, else nothing.
namespace desktopPanel {

struct Answer {
    bool dark = false;
    std::optional<QColor> colour; // exact, where the settings name it
};

// xfce: the xfconf channel "xfce4-panel" of a running settings daemon: the first panel's own
// solid background, else "/panels/dark-mode" when on.
std::optional<Answer> fromXfconf(const QDBusConnection &bus);

// LXQt, when `hostProcess` (the program that hosts the tray) is its panel or the session says
// it is LXQt: the panel stylesheet of the theme named in lxqt.conf.
std::optional<Answer> fromLxqtTheme(const QString &hostProcess);

// The GTK theme that the X settings manager publishes (XSETTINGS "Net/ThemeName", where xfce
// keeps it): dark when its name says so.
std::optional<Answer> fromXSettings();

// GNOME Shell, when `hostProcess` is it or the session says it is GNOME: its top bar, dark in
// the default shell theme whatever colour scheme the portal reports.
std::optional<Answer> fromGnomeShell(const QString &hostProcess);

// KDE's colour scheme in kdeglobals: the window background, else the scheme's name.
std::optional<Answer> fromKdeGlobals();

// The program (its path as started) that owns the StatusNotifier watcher on `bus`; empty when
// none.
QString watcherProcess(const QDBusConnection &bus);

// A D-Bus value with its variant wrappers taken off.
QVariant plain(QVariant value);
// An xfconf array, which arrives as a D-Bus array of variants.
QVariantList xfconfArray(const QVariant &value);

// The first colour named in a Qt stylesheet value ("#rgb", "#rrggbb", "rgb(...)", "rgba(...)"
// with an alpha in 0-255 or percent, or the average of a gradient's stops); a translucent
// colour is taken over black, as a panel without a compositor shows it.
std::optional<QColor> stylesheetColor(const QString &value);

} // namespace desktopPanel
} // namespace nookly
