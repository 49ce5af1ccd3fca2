#pragma once

#include <QObject>

class QDBusVariant;

namespace nookly {

// The desktop's light or dark preference: the freedesktop settings portal's
// "org.freedesktop.appearance" "color-scheme" when a portal answers, else the GTK settings
// file (a preferred dark theme, or a theme named dark). Follows the portal's change signal.
class DesktopColorScheme : public QObject {
    Q_OBJECT

  public:
    enum class Scheme { noPreference, dark, light };

    explicit DesktopColorScheme(QObject *parent = nullptr);

    Scheme scheme() const { return scheme_; }

  Q_SIGNALS:
    void changed();

  private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

  private:
    Scheme scheme_ = Scheme::noPreference;
    bool portalAnswered_ = false;
};

} // namespace nookly
