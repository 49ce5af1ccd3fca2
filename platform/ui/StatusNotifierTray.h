#pragma once

#include "platform/StatusNotifierOrder.h"
#include "platform/ui/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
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
// org.kde.StatusNotifierWatcher. A host learns of an item some time after the watcher lists
// it, and one that is told of several at once may drop or swap some (xfce saves its list of
// ids asynchronously and a save cancels the one before). So items register one at a time, in
// the order the host needs (StatusNotifierOrder), each once the host has taken the one before:
// the watcher lists it and the host has read its pictures, or, where the host's own list of
// what it shows can be read, that list holds it, or, on GNOME, the watcher has answered (its
// extension answers once it has placed the item). An item goes on the bus only as it
// registers, so that a host looking for items by itself cannot take several at once. An item
// the host does not take in time does not hold back the rest. Once the row is through, what the
// host shows is read again (on GNOME: the order of its first reads, backwards), and whatever is
// missing or out of place is registered anew. When a watcher comes (back), the row
// registers again. Nothing here polls: the watcher's name, its signals and the host's change
// notifications say when to look.
class StatusNotifierTray : public QObject {
    Q_OBJECT

  public:
    // How the host of the moment orders items; `shown`, where it can be read, answers the ids
    // it shows (and remembers), in its order.
    struct HostRules {
        HostOrder order = HostOrder::appends;
        std::function<std::optional<QStringList>()> shown;
    };

    // `busAddress`: the bus to use, empty for the session bus.
    explicit StatusNotifierTray(const QString &busAddress = {}, QObject *parent = nullptr);
    ~StatusNotifierTray() override;

    // Whether a watcher owns its name now.
    bool watcherPresent() const;
    // Asked for every new row and whenever a watcher comes; without it, the host is taken to
    // append.
    void setHostRules(std::function<HostRules()> rules) { hostRules_ = std::move(rules); }
    // The host has changed what it shows (xfce's list of ids): looks again if waiting for it.
    void hostChanged();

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
    // The items' ids, in row order.
    QStringList ids() const;
    // Whether every item of the row went through registration.
    bool rowRegistered() const { return !items_.empty() && next_ >= queue_.size() && !checking_; }

  Q_SIGNALS:
    // A watcher took its name (also one replacing another) or left it.
    void watcherArrived();
    void watcherLeft();
    // The row went through registration and was checked.
    void registered();

  private Q_SLOTS:
    void itemRegistered(const QString &service);

  private:
    void placeRow();
    std::unique_ptr<StatusNotifierItem> makeItem(const QString &id, qsizetype position);
    void registerNext();
    void lookAtWatcher();
    void checkTaken();
    void moveOn();
    void checkRow(const QStringList &listed);
    void restartRegistration();
    bool listedIn(const QStringList &entries, const StatusNotifierItem &item) const;
    // The ids the host shows, left to right, where that can be known.
    std::optional<QStringList> shownNow() const;
    void forgetQueue();

    QString busAddress_;
    QString connectionName_;
    QDBusConnection bus_;
    QDBusServiceWatcher serviceWatcher_;
    std::vector<std::unique_ptr<StatusNotifierItem>> items_;
    QList<QList<QImage>> pictures_;
    QString toolTip_;
    HostRules rules_;
    QList<int> order_;    // the row's positions in the order they register
    QList<int> queue_;    // positions to register this round, in order
    qsizetype next_ = 0;  // the first of queue_ not yet taken
    QSet<QString> taken_; // items the host of the moment was seen to take
    // Counts registration rounds, so that an answer to a round given up is ignored.
    quint64 round_ = 0;
    bool waiting_ = false;  // for the host to take item queue_[next_]
    bool listed_ = false;   // the watcher lists that item
    bool answered_ = false; // the watcher answered its registration without an error
    bool checking_ = false; // the row is through and what the host shows is being read
    int checks_ = 0;        // rounds of registering again for this row
    QTimer takeTimeout_;
    // When a host first read each item's properties (by service name), in the order of reads.
    QHash<QString, quint64> firstRead_;
    quint64 reads_ = 0;
    DBusMenuExporter::MenuFactory makeMenu_;
    StatusNotifierItem::Actions actions_;
    std::function<HostRules()> hostRules_;
};

} // namespace nookly
