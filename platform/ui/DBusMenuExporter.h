#pragma once

#include "platform/ui/StatusNotifierTypes.h"

#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenu;

namespace nookly {

// Serves a QMenu over com.canonical.dbusmenu, the way StatusNotifier hosts show an item's
// menu. The menu is built by the factory when a host is about to show it (or first asks for
// its layout), so its states are those of that moment; choosing an entry triggers its action.
// Entry ids follow the menu's order, so a menu built again keeps the ids of the one before.
class DBusMenuExporter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString TextDirection READ textDirection CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath CONSTANT)

  public:
    using MenuFactory = std::function<std::unique_ptr<QMenu>()>;

    explicit DBusMenuExporter(MenuFactory factory, QObject *parent = nullptr);
    ~DBusMenuExporter() override;

    // Drops the menu built so far and tells the hosts, which ask again before they show it.
    void invalidate();

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

  public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                   nookly::DBusMenuLayoutItem &layout);
    QList<nookly::DBusMenuItemProperties> GetGroupProperties(const QList<int> &ids,
                                                             const QStringList &propertyNames);
    QDBusVariant GetProperty(int id, const QString &name);
    void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    QList<int> EventGroup(const QList<nookly::DBusMenuEvent> &events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

  Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<nookly::DBusMenuItemProperties> &updatedProps,
                                const QList<nookly::DBusMenuItemKeys> &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

  private:
    void build();
    void ensureBuilt();
    void number(QMenu *menu);
    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList &names) const;
    QVariantMap propertiesOf(int id, const QStringList &names) const;
    QList<int> childrenOf(int id) const;
    bool trigger(int id, const QString &eventId);

    MenuFactory factory_;
    std::unique_ptr<QMenu> menu_;
    std::map<int, QPointer<QAction>> actions_; // by entry id; 0 is the root menu
    uint revision_ = 1;
};

} // namespace nookly
