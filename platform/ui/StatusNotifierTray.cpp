#include "platform/ui/StatusNotifierTray.h"

#include "platform/StatusNotifierOrder.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMenu>

namespace nookly {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int kListPollMs = 20;
// A watcher that never lists an item (or lists it under a name we do not know) does not hold
// up the rest of the row for longer than this.
constexpr int kListPolls = 100;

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
    listPoll_.setInterval(kListPollMs);
    connect(&listPoll_, &QTimer::timeout, this, &StatusNotifierTray::checkListed);
    connect(&serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                listedNames_.clear();
                if (newOwner.isEmpty()) {
                    forgetQueue();
                    Q_EMIT watcherLeft();
                    return;
                }
                restartRegistration();
                Q_EMIT watcherArrived();
            });
    if (bus_.isConnected())
        bus_.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierItemRegistered"), this,
                     SLOT(checkListed()));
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

void StatusNotifierTray::showRow(const QList<QList<QImage>> &pictures, const QString &toolTip,
                                 DBusMenuExporter::MenuFactory makeMenu, StatusNotifierItem::Actions actions)
{
    makeMenu_ = std::move(makeMenu);
    actions_ = std::move(actions);
    const auto count = static_cast<int>(pictures.size());
    const RegistrationPlan plan =
        registrationPlan(count, hostMemory_ ? hostMemory_() : std::nullopt, QStringLiteral("nookly-"));
    // Items keep their places while their ids do; the others go first, from the end, so the
    // watcher never lists a piece twice.
    size_t kept = 0;
    while (kept < items_.size() && kept < static_cast<size_t>(count) &&
           items_[kept]->id() == plan.ids[static_cast<qsizetype>(kept)])
        ++kept;
    while (items_.size() > kept)
        items_.pop_back();
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setPictures(pictures[static_cast<qsizetype>(i)]);
        items_[i]->setToolTip(toolTip);
        items_[i]->invalidateMenu();
    }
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
    for (int i = static_cast<int>(items_.size()); i < count; ++i) {
        const QString id = plan.ids[i];
        auto item = std::make_unique<StatusNotifierItem>(
            busAddress_, ++serialCounter, id,
            QStringLiteral("Nookly ") + id.mid(id.indexOf(QLatin1Char('-')) + 1),
            [this] { return makeMenu_ ? makeMenu_() : nullptr; }, forward);
        item->setPictures(pictures[i]);
        item->setToolTip(toolTip);
        items_.push_back(std::move(item));
    }
    order_ = plan.order;
    // Items the watcher lists already are not registered again: a registration still on its
    // way when the item goes would leave the watcher listing an item that is gone.
    forgetQueue();
    for (const int position : order_)
        if (!listedNames_.contains(items_[static_cast<size_t>(position)]->serviceName()))
            queue_ << position;
    registerNext();
}

void StatusNotifierTray::setPictures(const QList<QList<QImage>> &pictures)
{
    for (size_t i = 0; i < items_.size() && i < static_cast<size_t>(pictures.size()); ++i)
        items_[i]->setPictures(pictures[static_cast<qsizetype>(i)]);
}

void StatusNotifierTray::setToolTip(const QString &toolTip)
{
    for (const auto &item : items_) {
        item->setToolTip(toolTip);
        // The menu's states follow the same changes as the tooltip.
        item->invalidateMenu();
    }
}

void StatusNotifierTray::forgetQueue()
{
    ++round_;
    asking_ = false;
    waiting_ = false;
    listPoll_.stop();
    queue_.clear();
    next_ = 0;
}

void StatusNotifierTray::hideAll()
{
    forgetQueue();
    order_.clear();
    listedNames_.clear();
    items_.clear();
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

void StatusNotifierTray::restartRegistration()
{
    forgetQueue();
    queue_ = order_;
    registerNext();
}

void StatusNotifierTray::registerNext()
{
    if (next_ >= queue_.size()) {
        waiting_ = false;
        if (!items_.empty())
            Q_EMIT registered();
        return;
    }
    if (!watcherPresent())
        return;
    StatusNotifierItem &item = *items_[static_cast<size_t>(queue_[next_])];
    waiting_ = true;
    polls_ = 0;
    const quint64 round = round_;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, kWatcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << item.serviceName();
    auto *pending = new QDBusPendingCallWatcher(item.connection().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, round](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (round != round_)
            return;
        listPoll_.start();
        checkListed();
    });
}

bool StatusNotifierTray::listed(const QStringList &entries, const StatusNotifierItem &item) const
{
    for (const QString &entry : entries)
        if (entry.startsWith(item.serviceName()) || entry.startsWith(item.uniqueName() + QLatin1Char('/')) ||
            entry == item.uniqueName())
            return true;
    return false;
}

void StatusNotifierTray::checkListed()
{
    if (!waiting_ || asking_ || !listPoll_.isActive() || next_ >= queue_.size())
        return;
    asking_ = true;
    const quint64 round = round_;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("RegisteredStatusNotifierItems");
    auto *pending = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, round](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (round != round_)
            return;
        asking_ = false;
        if (!waiting_ || next_ >= queue_.size())
            return;
        const QDBusPendingReply<QDBusVariant> reply = *done;
        const QStringList entries = reply.isValid() ? reply.value().variant().toStringList() : QStringList();
        const StatusNotifierItem &item = *items_[static_cast<size_t>(queue_[next_])];
        const bool isListed = listed(entries, item);
        if (isListed || ++polls_ >= kListPolls) {
            if (isListed)
                listedNames_.insert(item.serviceName());
            listPoll_.stop();
            waiting_ = false;
            ++next_;
            registerNext();
        }
    });
}

} // namespace nookly
