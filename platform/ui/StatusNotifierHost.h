#pragma once

#include "platform/StatusNotifierOrder.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <optional>

namespace nookly {

// What the program that hosts StatusNotifier items (the owner of the watcher's name) is known
// to do: how it orders items, and the size in pixels it draws every item's picture at, where
// its settings tell.
struct StatusNotifierHost {
    enum class Kind { other, xfce, lxqt, gnome };
    Kind kind = Kind::other;
    HostOrder order = HostOrder::appends;
    std::optional<int> iconSize;

    // Asks the bus who owns the watcher, and that host's settings.
    static StatusNotifierHost of(const QDBusConnection &bus);
    // The kind of host a watcher's program (its path as started) is.
    static Kind kindOf(const QString &program);

    // LXQt's panel.conf: the icon size of the panel that holds the statusnotifier plugin.
    static std::optional<int> lxqtIconSize(const QString &panelConf);
    // GNOME Shell's AppIndicator extension: its "icon-size" setting, the shell's panel icon
    // size (16) where that is 0.
    static int gnomeIconSize(std::optional<int> setting);
};

// The ids xfce's tray remembers (xfconf "known-items" of its systray plugin), in the order it
// shows them; none where xfconf does not answer.
std::optional<QStringList> xfceKnownItems(const QDBusConnection &bus);

} // namespace nookly
