#pragma once

#include <QColor>
#include <QObject>

#include <optional>

class QDBusVariant;

namespace nookly {

// What the desktop says about its panel, asked in this order: xfce's panel settings (xfconf),
// LXQt's theme, the GTK theme that XSETTINGS publishes, the freedesktop settings portal's
// "org.freedesktop.appearance" "color-scheme", the GTK settings file (a preferred dark theme,
// or a theme named dark), KDE's colour scheme. The first that answers decides. Follows the
// portal's change signal; the others are read again by reread().
class DesktopColorScheme : public QObject {
    Q_OBJECT

  public:
    enum class Scheme { noPreference, dark, light };

    explicit DesktopColorScheme(QObject *parent = nullptr);

    Scheme scheme() const { return scheme_; }
    // The panel's colour, where a source names it exactly.
    std::optional<QColor> panelColour() const { return colour_; }

    // Asks every source again; emits changed() when the answer differs.
    void reread();

  Q_SIGNALS:
    void changed();

  private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

  private:
    Scheme scheme_ = Scheme::noPreference;
    std::optional<QColor> colour_;
    Scheme portalScheme_ = Scheme::noPreference;
    bool portalAnswered_ = false;
};

} // namespace nookly
