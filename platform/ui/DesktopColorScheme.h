#pragma once

#include <QColor>
#include <QFileSystemWatcher>
#include <QObject>
#include <QVariant>

#include <optional>

class QDBusVariant;

namespace nookly {

// What the desktop says about its panel, asked in this order: GNOME Shell's top bar, xfce's
// panel settings (xfconf), LXQt's theme, the GTK theme that XSETTINGS publishes, the
// freedesktop settings portal's "org.freedesktop.appearance" "color-scheme", the GTK settings
// file (a preferred dark theme, or a theme named dark), KDE's colour scheme. The first that
// answers decides. Follows the change notifications of each (the portal's and xfconf's change
// signals, the settings files); reread() asks them all again.
class DesktopColorScheme : public QObject {
    Q_OBJECT

  public:
    enum class Scheme { noPreference, dark, light };

    explicit DesktopColorScheme(QObject *parent = nullptr);

    Scheme scheme() const { return scheme_; }
    // The panel's colour, where a source names it exactly.
    std::optional<QColor> panelColor() const { return color_; }

    // Asks every source again; emits changed() when the answer differs.
    void reread();

    // What the portal's "color-scheme" value says (1 prefers dark, 2 light).
    static Scheme fromPortal(const QVariant &value);

  Q_SIGNALS:
    void changed();

  private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
    void xfconfPropertyChanged(const QString &channel, const QString &property, const QDBusVariant &value);

  private:
    void watchFiles();

    QFileSystemWatcher files_;
    Scheme scheme_ = Scheme::noPreference;
    std::optional<QColor> color_;
    Scheme portalScheme_ = Scheme::noPreference;
    bool portalAnswered_ = false;
};

} // namespace nookly
