#pragma once

#include "platform/ui/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace nookly {

// A row of our own StatusNotifierItems, kept registered with whatever watcher owns
// org.kde.StatusNotifierWatcher. Hosts list items in the order they learn of them, and some
// list items that register together in any order, so the items register one at a time, each
// once the watcher lists the one before; when a watcher comes (back), the row registers again
// in order. A row that changes keeps the items it had, in their places, and adds or drops
// items at its end: no piece ever has two items.
class StatusNotifierTray : public QObject {
    Q_OBJECT

  public:
    // `busAddress`: the bus to use, empty for the session bus.
    explicit StatusNotifierTray(const QString &busAddress = {}, QObject *parent = nullptr);
    ~StatusNotifierTray() override;

    // Whether a watcher owns its name now.
    bool watcherPresent() const;

    // Shows `pictures.size()` items, item i showing pictures[i] (its sizes, smallest first).
    void showRow(const QList<QList<QImage>> &pictures, const QString &toolTip,
                 DBusMenuExporter::MenuFactory makeMenu, StatusNotifierItem::Actions actions);
    // Gives the items shown new pictures, in the same number.
    void setPictures(const QList<QList<QImage>> &pictures);
    void setToolTip(const QString &toolTip);
    // Takes every item off the bus.
    void hideAll();

    // The bus names of the items shown, in row order.
    QStringList serviceNames() const;
    // Whether the watcher lists every item of the row.
    bool rowRegistered() const { return !items_.empty() && registered_ == items_.size(); }

  Q_SIGNALS:
    // A watcher took its name (also one replacing another) or left it.
    void watcherArrived();
    void watcherLeft();
    // The watcher lists the whole row.
    void registered();

  private:
    void registerNext();
    void checkListed();
    void restartRegistration();
    bool listed(const QStringList &entries, const StatusNotifierItem &item) const;

    QString busAddress_;
    QString connectionName_;
    QDBusConnection bus_;
    QDBusServiceWatcher serviceWatcher_;
    std::vector<std::unique_ptr<StatusNotifierItem>> items_;
    size_t registered_ = 0;
    // Counts registration rounds, so that an answer to a round given up is ignored.
    quint64 round_ = 0;
    bool waiting_ = false; // for the watcher to list item registered_
    bool asking_ = false;  // a look at the watcher's list is under way
    int polls_ = 0;
    QTimer listPoll_;
    DBusMenuExporter::MenuFactory makeMenu_;
    StatusNotifierItem::Actions actions_;
};

} // namespace nookly
