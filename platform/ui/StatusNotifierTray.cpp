#include "platform/ui/StatusNotifierTray.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMenu>

#include <algorithm>

namespace nookly {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kIdPrefix = QStringLiteral("nookly-");
// A host that never takes an item (or lists it under a name we do not know) holds up the rest
// of the row no longer than this.
constexpr int kTakeTimeoutMs = 2000;
// Rounds of registering again what the host does not show, or shows out of place, per row.
constexpr int kChecks = 3;

int serialCounter = 0;

int trayCounter = 0;

QDBusConnection openWatching(const QString &busAddress, const QString &name)
{
    return busAddress.isEmpty() ? QDBusConnection::sessionBus()
                                : QDBusConnection::connectToBus(busAddress, name);
}

} // namespace

StatusNotifierTray::StatusNotifierTray(const QString &busAddress, QObject *parent)
    : QObject(parent), busAddress_(busAddress),
      connectionName_(QStringLiteral("nookly-status-watching-%1").arg(++trayCounter)),
      bus_(openWatching(busAddress, connectionName_)),
      serviceWatcher_(kWatcher, bus_, QDBusServiceWatcher::WatchForOwnerChange)
{
    takeTimeout_.setSingleShot(true);
    takeTimeout_.setInterval(kTakeTimeoutMs);
    connect(&takeTimeout_, &QTimer::timeout, this, &StatusNotifierTray::moveOn);
    connect(&serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                taken_.clear();
                if (newOwner.isEmpty()) {
                    forgetQueue();
                    // The next watcher finds on the bus only the items registered with it.
                    for (auto &item : items_)
                        item->withdraw();
                    Q_EMIT watcherLeft();
                    return;
                }
                restartRegistration();
                Q_EMIT watcherArrived();
            });
    if (bus_.isConnected())
        bus_.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierItemRegistered"), this,
                     SLOT(itemRegistered(QString)));
}

StatusNotifierTray::~StatusNotifierTray()
{
    hideAll();
    if (!busAddress_.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName_);
}

bool StatusNotifierTray::watcherPresent() const
{
    return bus_.isConnected() && bus_.interface() && bus_.interface()->isServiceRegistered(kWatcher);
}

std::unique_ptr<StatusNotifierItem> StatusNotifierTray::makeItem(const QString &id, qsizetype position)
{
    const StatusNotifierItem::Actions forward{[this] {
                                                  // After the call's reply: the action may replace the row
                                                  // and this item with it.
                                                  QTimer::singleShot(0, this, [this] {
                                                      if (actions_.activated)
                                                          actions_.activated();
                                                  });
                                              },
                                              [this](QPoint at) {
                                                  QTimer::singleShot(0, this, [this, at] {
                                                      if (actions_.contextMenu)
                                                          actions_.contextMenu(at);
                                                  });
                                              },
                                              [this](QPoint at) {
                                                  if (actions_.pointedAt)
                                                      actions_.pointedAt(at);
                                              }};
    auto item = std::make_unique<StatusNotifierItem>(
        busAddress_, ++serialCounter, id, QStringLiteral("Nookly ") + id.mid(kIdPrefix.size()),
        [this] { return makeMenu_ ? makeMenu_() : nullptr; }, forward);
    item->setPictures(pictures_.value(position));
    item->setToolTip(toolTip_);
    StatusNotifierItem *read = item.get();
    item->onPicturesRead([this, read] {
        firstRead_.insert(read->serviceName(), ++reads_);
        checkTaken();
    });
    return item;
}

void StatusNotifierTray::showRow(const QList<QList<QImage>> &pictures, const QString &toolTip,
                                 DBusMenuExporter::MenuFactory makeMenu, StatusNotifierItem::Actions actions)
{
    makeMenu_ = std::move(makeMenu);
    actions_ = std::move(actions);
    pictures_ = pictures;
    toolTip_ = toolTip;
    checks_ = 0;
    placeRow();
}

void StatusNotifierTray::placeRow()
{
    rules_ = hostRules_ ? hostRules_() : HostRules{};
    const auto count = static_cast<int>(pictures_.size());
    const std::optional<QStringList> shown =
        rules_.order == HostOrder::remembers && rules_.shown ? rules_.shown() : std::nullopt;
    const RegistrationPlan plan =
        registrationPlan(count, rules_.order, shown.value_or(QStringList()), kIdPrefix);
    // Items keep their places while the host shows them where the new row needs them; the
    // others go first, so the watcher never lists a piece twice.
    const QList<int> kept = keptPositions(ids(), plan.ids, rules_.order);
    std::vector<std::unique_ptr<StatusNotifierItem>> next(static_cast<size_t>(count));
    for (const int position : kept)
        for (auto &item : items_)
            if (item && item->id() == plan.ids[position])
                next[static_cast<size_t>(position)] = std::move(item);
    items_.clear();
    for (int i = 0; i < count; ++i) {
        auto &item = next[static_cast<size_t>(i)];
        if (item) {
            item->setPictures(pictures_[i]);
            item->setToolTip(toolTip_);
            item->invalidateMenu();
        } else {
            item = makeItem(plan.ids[i], i);
        }
    }
    items_ = std::move(next);
    order_ = plan.order;
    QHash<QString, quint64> reads;
    for (const auto &item : items_)
        if (firstRead_.contains(item->serviceName()))
            reads.insert(item->serviceName(), firstRead_.value(item->serviceName()));
    firstRead_ = std::move(reads);
    // Items the host has taken are not registered again: a registration still on its way when
    // the item goes would leave the watcher listing an item that is gone.
    forgetQueue();
    for (const int position : order_)
        if (!taken_.contains(items_[static_cast<size_t>(position)]->serviceName()))
            queue_ << position;
    registerNext();
}

void StatusNotifierTray::setPictures(const QList<QList<QImage>> &pictures)
{
    for (size_t i = 0; i < items_.size() && i < static_cast<size_t>(pictures.size()); ++i) {
        pictures_[static_cast<qsizetype>(i)] = pictures[static_cast<qsizetype>(i)];
        items_[i]->setPictures(pictures[static_cast<qsizetype>(i)]);
    }
}

void StatusNotifierTray::setToolTip(const QString &toolTip)
{
    toolTip_ = toolTip;
    for (const auto &item : items_) {
        item->setToolTip(toolTip);
        // The menu's states follow the same changes as the tooltip.
        item->invalidateMenu();
    }
}

void StatusNotifierTray::forgetQueue()
{
    ++round_;
    waiting_ = false;
    listed_ = false;
    checking_ = false;
    takeTimeout_.stop();
    queue_.clear();
    next_ = 0;
}

void StatusNotifierTray::hideAll()
{
    forgetQueue();
    order_.clear();
    taken_.clear();
    firstRead_.clear();
    items_.clear();
    pictures_.clear();
    makeMenu_ = {};
    actions_ = {};
}

QStringList StatusNotifierTray::serviceNames() const
{
    QStringList names;
    for (const auto &item : items_)
        names << item->serviceName();
    return names;
}

QStringList StatusNotifierTray::ids() const
{
    QStringList result;
    for (const auto &item : items_)
        result << item->id();
    return result;
}

void StatusNotifierTray::restartRegistration()
{
    if (items_.empty())
        return;
    // A new watcher (a restarted panel) knows none of the items; its host may order them
    // differently from the one before.
    checks_ = 0;
    taken_.clear();
    for (auto &item : items_)
        item->withdraw();
    placeRow();
}

void StatusNotifierTray::hostChanged()
{
    if (waiting_)
        checkTaken();
}

void StatusNotifierTray::registerNext()
{
    if (next_ >= queue_.size()) {
        waiting_ = false;
        if (items_.empty() || !watcherPresent())
            return;
        // Through: what does the host show?
        checking_ = true;
        lookAtWatcher();
        return;
    }
    if (!watcherPresent())
        return;
    StatusNotifierItem &item = *items_[static_cast<size_t>(queue_[next_])];
    // An item registered again while on the bus keeps the read the host made of it.
    if (!item.isOnBus()) {
        firstRead_.remove(item.serviceName());
        item.publish();
    }
    waiting_ = true;
    listed_ = false;
    answered_ = false;
    takeTimeout_.start();
    const quint64 round = round_;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, kWatcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << item.serviceName();
    auto *pending = new QDBusPendingCallWatcher(item.connection().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, round](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (round != round_ || !waiting_)
            return;
        answered_ = !done->isError();
        lookAtWatcher();
    });
}

void StatusNotifierTray::itemRegistered(const QString &service)
{
    if (!waiting_ || next_ >= queue_.size())
        return;
    if (listedIn({service}, *items_[static_cast<size_t>(queue_[next_])])) {
        listed_ = true;
        checkTaken();
    }
}

// One read of the watcher's list: for the item being registered (a watcher may have listed it
// before we heard), or for the whole row once it is through.
void StatusNotifierTray::lookAtWatcher()
{
    const quint64 round = round_;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("RegisteredStatusNotifierItems");
    auto *pending = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, round](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (round != round_)
            return;
        const QDBusPendingReply<QDBusVariant> reply = *done;
        const QStringList entries = reply.isValid() ? reply.value().variant().toStringList() : QStringList();
        if (checking_) {
            checkRow(entries);
            return;
        }
        if (!waiting_ || next_ >= queue_.size())
            return;
        if (listedIn(entries, *items_[static_cast<size_t>(queue_[next_])]))
            listed_ = true;
        checkTaken();
    });
}

void StatusNotifierTray::checkTaken()
{
    if (!waiting_ || !listed_ || next_ >= queue_.size())
        return;
    const StatusNotifierItem &item = *items_[static_cast<size_t>(queue_[next_])];
    // GNOME's extension answers a registration only once it has put the item into its box
    // (its properties are still on their way then); other hosts place an item once they have
    // read its pictures.
    bool taken = rules_.order == HostOrder::prepends ? answered_ : item.picturesRead();
    if (rules_.shown)
        // The host's own list says it has the item, its save finished.
        if (const std::optional<QStringList> shown = rules_.shown())
            taken = shown->contains(item.id());
    if (!taken)
        return;
    taken_.insert(item.serviceName());
    moveOn();
}

void StatusNotifierTray::moveOn()
{
    if (!waiting_)
        return;
    takeTimeout_.stop();
    waiting_ = false;
    ++next_;
    registerNext();
}

void StatusNotifierTray::checkRow(const QStringList &listed)
{
    checking_ = false;
    const QStringList rowIds = ids();
    QList<int> missing;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        if (!listedIn(listed, *items_[static_cast<size_t>(i)]))
            missing << i;
    std::optional<QStringList> shown = shownNow();
    const bool inPlace = missing.isEmpty() && (!shown || shownInOrder(*shown, rowIds));
    if (inPlace || ++checks_ > kChecks) {
        Q_EMIT registered();
        return;
    }
    if (shown)
        for (int i = 0; i < rowIds.size(); ++i)
            if (!shown->contains(rowIds[i]) && !missing.contains(i))
                missing << i;
    // The items the host lacks come back as new items (new connections under the same ids);
    // where it orders by when it learnt them, so do those that must stand after them.
    const QList<int> again = positionsToRegisterAgain(rowIds, missing, shown, rules_.order);
    for (const int i : again) {
        auto &item = items_[static_cast<size_t>(i)];
        taken_.remove(item->serviceName());
        item.reset();
        item = makeItem(rowIds[i], i);
    }
    if (rules_.order == HostOrder::remembers && shown && again.isEmpty()) {
        // Out of place in the host's list: the row is planned again from that list.
        placeRow();
        return;
    }
    forgetQueue();
    for (const int position : order_)
        if (again.contains(position))
            queue_ << position;
    registerNext();
}

std::optional<QStringList> StatusNotifierTray::shownNow() const
{
    if (rules_.shown)
        return rules_.shown();
    if (rules_.order != HostOrder::prepends)
        return std::nullopt;
    // GNOME's extension builds its button for an item right after it asks for the item's
    // properties, and puts each new button at the left of the ones before: the order of the
    // first reads, backwards, is the order it shows. An item never read is not shown.
    QList<std::pair<quint64, QString>> reads;
    for (const auto &item : items_)
        if (const auto read = firstRead_.constFind(item->serviceName()); read != firstRead_.cend())
            reads.append({*read, item->id()});
    std::sort(reads.begin(), reads.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList shown;
    for (const auto &read : reads)
        shown << read.second;
    return shown;
}

bool StatusNotifierTray::listedIn(const QStringList &entries, const StatusNotifierItem &item) const
{
    const QString unique = item.uniqueName();
    for (const QString &entry : entries)
        if (entry.startsWith(item.serviceName()) ||
            (!unique.isEmpty() && (entry.startsWith(unique + QLatin1Char('/')) || entry == unique)))
            return true;
    return false;
}

} // namespace nookly
