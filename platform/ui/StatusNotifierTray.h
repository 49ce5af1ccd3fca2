#pragma once

#include "platform/ui/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nookly {

// A row of our own StatusNotifierItems, kept registered with whatever watcher owns
// org.kde.StatusNotifierWatcher. Hosts show items in the order they learn of them (or, like
// xfce, in the order of a list of ids they remember: StatusNotifierOrder), and some mix up
// items that register together, so the items register one at a time, each once the watcher
// lists the one before; when a watcher comes (back), the row registers again in that order.
// A row that changes keeps the items whose ids it still has in the same places and drops the
// rest before adding new ones: no piece ever has two items.
class StatusNotifierTray : public QObject {
    Q_OBJECT

  public:
    // `busAddress`: the bus to use, empty for the session bus.
    explicit StatusNotifierTray(const QString &busAddress = {}, QObject *parent = nullptr);
    ~StatusNotifierTray() override;

    // Whether a watcher owns its name now.
    bool watcherPresent() const;
    // Where the host remembers item ids and shows them in that list's order, the list as it
    // stands; none where it shows items as it learns them. Asked for every new row.
    void setHostMemory(std::function<std::optional<QStringList>()> memory)
    {
        hostMemory_ = std::move(memory);
    }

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
    bool rowRegistered() const { return !items_.empty() && next_ >= queue_.size(); }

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
    void forgetQueue();

    QString busAddress_;
    QString connectionName_;
    QDBusConnection bus_;
    QDBusServiceWatcher serviceWatcher_;
    std::vector<std::unique_ptr<StatusNotifierItem>> items_;
    QList<int> order_;          // the row's positions in the order they register
    QList<int> queue_;          // positions to register this round, in order
    qsizetype next_ = 0;        // the first of queue_ not yet listed
    QSet<QString> listedNames_; // items the watcher of the moment was seen to list
    // Counts registration rounds, so that an answer to a round given up is ignored.
    quint64 round_ = 0;
    bool waiting_ = false; // for the watcher to list item queue_[next_]
    bool asking_ = false;  // a look at the watcher's list is under way
    int polls_ = 0;
    QTimer listPoll_;
    DBusMenuExporter::MenuFactory makeMenu_;
    StatusNotifierItem::Actions actions_;
    std::function<std::optional<QStringList>()> hostMemory_;
};

} // namespace nookly
