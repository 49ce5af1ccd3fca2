/*
 * Drives StatusNotifierTray against a dbus-daemon started for each test and a FakeWatcher that
 * acts like panels' watchers. It checks that items register one at a time in row order and again
 * when the watcher returns. It checks that they keep their names when the row changes and leave
 * the bus when hidden or destroyed. A separate client connection calls the items' properties,
 * their DBusMenu and their click methods, blocking with BlockWithGui so the tray in this same
 * process can answer. waitFor spins the event loop so the tray's asynchronous D-Bus traffic goes
 * on while a test waits.
 */
#include "platform/ui/StatusNotifierTray.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace nookly {

// A StatusNotifier watcher as panels run one: it lists an item some time after the item
// registers (as a host that first reads the item does), drops it when its name goes, and
// notes what the list held when each item registered.
class FakeWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

  public:
    // Each watcher gets its own bus connection, named by a running count, so a second watcher made
    // after the first is destroyed never reuses its name. names_ starts watching no service; items
    // are added as they are listed.
    explicit FakeWatcher(const QString &address)
        : connectionName_(QStringLiteral("fake-watcher-%1").arg(++instances_)),
          connection_(QDBusConnection::connectToBus(address, connectionName_)),
          names_(QString(), connection_, QDBusServiceWatcher::WatchForUnregistration)
    {
        // An item whose name leaves the bus is dropped from both lists and no longer watched, as a
        // watcher does when an application quits.
        connect(&names_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &name) {
            items_.removeAll(name);
            placed.removeAll(name);
            names_.removeWatchedService(name);
        });
        // Exports the slots, signals and properties before claiming the well-known name, so the
        // tray never sees a watcher that cannot answer yet.
        connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                   QDBusConnection::ExportAllContents);
        connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    ~FakeWatcher() override
    {
        // Giving up the name before disconnecting is what lets the tray notice the watcher is
        // gone.
        connection_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        QDBusConnection::disconnectFromBus(connectionName_);
    }

    QStringList registeredItems() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    QStringList calls;       // the names registered, in the order of the calls
    QList<int> listedAtCall; // how many items the list held at each call
    QList<int> onBusAtCall;  // how many items were on the bus at each call
    // A zero-based index into calls. Its registration is recorded, but the item is neither read
    // nor listed, and it is never answered.
    int ignoredCall = -1;    // a call whose item is never listed
    // Like xfce's tray: every id learnt, the newest first, which the host shows in this order.
    QStringList known;
    // Like GNOME's extension: answers a registration only once the item is placed, at the left
    // of the others (`placed`: what it shows); `lateCall` is taken 2.5 s late.
    bool answersWhenPlaced = false;
    QStringList placed;
    int lateCall = -1;

  public Q_SLOTS:
    // Records the call, the list size and the item names on the bus before anything else, so even
    // the ignored call shows in the three lists.
    void RegisterStatusNotifierItem(const QString &service)
    {
        calls << service;
        listedAtCall << static_cast<int>(items_.size());
        // Counts names with the item prefix, to show whether items were already on the bus before
        // they registered.
        const QStringList names = connection_.interface()->registeredServiceNames().value();
        onBusAtCall << static_cast<int>(std::count_if(names.cbegin(), names.cend(), [](const QString &name) {
            return name.startsWith(QLatin1String("org.kde.StatusNotifierItem-"));
        }));
        const int call = static_cast<int>(calls.size()) - 1;
        if (call == ignoredCall)
            return;
        QDBusMessage answer;
        // The reply is held back and sent only once the item has been read and placed. The item is
        // listed at once, and its name is watched from then on.
        if (answersWhenPlaced) {
            // Listed at once, placed (and answered) once read.
            setDelayedReply(true);
            answer = message().createReply();
            items_ << service;
            names_.addWatchedService(service);
        }
        // As a host: reads the item, then lists it.
        QTimer::singleShot(call == lateCall ? 2500 : 40, this, [this, service, answer] {
            QDBusMessage getAll = QDBusMessage::createMethodCall(
                service, QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
            getAll << QStringLiteral("org.kde.StatusNotifierItem");
            auto *pending = new QDBusPendingCallWatcher(connection_.asyncCall(getAll), this);
            connect(pending, &QDBusPendingCallWatcher::finished, this,
                    [this, service, answer](QDBusPendingCallWatcher *done) {
                        done->deleteLater();
                        const QDBusPendingReply<QVariantMap> reply = *done;
                        if (!reply.isValid())
                            return;
                        // Only an item still listed is placed, at the front, so placed holds the
                        // newest first. An item that left the bus meanwhile gets no answer.
                        if (answersWhenPlaced) {
                            if (items_.contains(service)) {
                                placed.prepend(service);
                                connection_.send(answer);
                                Q_EMIT StatusNotifierItemRegistered(service);
                            }
                            return;
                        }
                        // A second registration of an item already listed changes nothing.
                        if (items_.contains(service))
                            return;
                        // An id is added to the front only the first time it is seen, so it keeps
                        // its place. Learning a, b, c gives c b a.
                        const QString id = reply.value().value(QStringLiteral("Id")).toString();
                        if (!known.contains(id))
                            known.prepend(id);
                        items_ << service;
                        names_.addWatchedService(service);
                        Q_EMIT StatusNotifierItemRegistered(service);
                    });
        });
    }

  Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

  private:
    static inline int instances_ = 0;
    QString connectionName_;
    QDBusConnection connection_;
    QDBusServiceWatcher names_;
    QStringList items_;
};

namespace {

// Returns false once the deadline passes, processing events in 10 ms slices meanwhile.
bool waitFor(const std::function<bool()> &done, int milliseconds = 10000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A bus of the test's own, so nothing else registers or watches there.
class StatusNotifierTrayTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Without dbus-daemon the whole test is skipped rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing";
        // --print-address=1 makes the daemon write its address on its standard output, read as its
        // first line.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(waitFor([&] { return daemon.canReadLine(); }, 5000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // The test's own connection, under a fixed name that TearDown disconnects by.
        client = QDBusConnection::connectToBus(address, QStringLiteral("test-client"));
        ASSERT_TRUE(client.isConnected());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("test-client"));
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    // `count` one-pixel-wide pictures.
    static QList<QList<QImage>> pictures(int count)
    {
        // Widths grow with the index, 1 px for picture 0 up to 5 px for picture 4, so each item's
        // picture differs from the others.
        QList<QList<QImage>> result;
        for (int i = 0; i < count; ++i) {
            QImage picture(1 + i, 22, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            result.append({picture});
        }
        return result;
    }

    QVariant property(const QString &service, const QString &path, const QString &interface,
                      const QString &name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        // BlockWithGui keeps this process's event loop running while it waits, so the tray served
        // here can answer.
        const QDBusMessage reply = client.call(get, QDBus::BlockWithGui, 5000);
        // A reply without arguments gives an invalid QVariant; otherwise the value is unwrapped
        // from its D-Bus variant.
        return reply.arguments().isEmpty() ? QVariant()
                                           : reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    bool nameOnBus(const QString &name) { return client.interface()->isServiceRegistered(name); }

    QProcess daemon;
    QString address;
    // A connection with no name until SetUp replaces it.
    QDBusConnection client{QString()};
};

TEST_F(StatusNotifierTrayTest, RegistersOneItemAtATimeInRowOrderAndAgainWhenTheWatcherComesBack)
{
    auto watcher = std::make_unique<FakeWatcher>(address);
    StatusNotifierTray tray(address);
    ASSERT_TRUE(tray.watcherPresent());
    tray.showRow(pictures(5), QStringLiteral("tip"), {}, {});
    ASSERT_TRUE(waitFor([&] { return watcher->registeredItems().size() == 5; }));
    const QStringList names = tray.serviceNames();
    // The watcher saw the calls in the tray's own order of names.
    EXPECT_EQ(watcher->calls, names);
    EXPECT_EQ(watcher->registeredItems(), names);
    // Each registered only once the one before was listed.
    EXPECT_EQ(watcher->listedAtCall, (QList<int>{0, 1, 2, 3, 4}));

    // Ids and titles sort in row order, and each item shows its own picture.
    QStringList ids;
    QStringList titles;
    for (const QString &name : names) {
        ids << property(name, QStringLiteral("/StatusNotifierItem"),
                        QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Id"))
                   .toString();
        titles << property(name, QStringLiteral("/StatusNotifierItem"),
                           QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Title"))
                      .toString();
    }
    QStringList sorted = ids;
    sorted.sort();
    EXPECT_EQ(ids, sorted);
    sorted = titles;
    sorted.sort();
    EXPECT_EQ(titles, sorted);
    // removeDuplicates returns how many it removed, so 0 means every id is distinct.
    EXPECT_EQ(ids.removeDuplicates(), 0);

    // The panel restarts: a new watcher with an empty list.
    watcher.reset();
    // The tray must notice the watcher's name going before the new watcher appears.
    ASSERT_TRUE(waitFor([&] { return !tray.watcherPresent(); }));
    watcher = std::make_unique<FakeWatcher>(address);
    ASSERT_TRUE(waitFor([&] { return watcher->registeredItems().size() == 5; }));
    // The new watcher gets the same five names in the same order, each again waiting for the one
    // before.
    EXPECT_EQ(watcher->calls, names);
    EXPECT_EQ(watcher->listedAtCall, (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(StatusNotifierTrayTest, AChangedRowKeepsItsItemsAndNothingStaysRegisteredWhenItGoes)
{
    FakeWatcher watcher(address);
    QStringList names;
    {
        StatusNotifierTray tray(address);
        tray.showRow(pictures(3), QStringLiteral("tip"), {}, {});
        ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() == 3; }));
        names = tray.serviceNames();

        // One piece more: the three stay where they are, the fourth comes after them.
        tray.showRow(pictures(4), QStringLiteral("tip"), {}, {});
        ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() == 4; }));
        // The first three items keep their names and places; only the fourth is new.
        EXPECT_EQ(tray.serviceNames().mid(0, 3), names);
        EXPECT_EQ(watcher.registeredItems(), tray.serviceNames());

        // Two fewer: dropped from the end, never listed twice.
        tray.showRow(pictures(2), QStringLiteral("tip"), {}, {});
        ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() == 2; }));
        // Shrinking keeps the first two original items and unregisters the others.
        EXPECT_EQ(watcher.registeredItems(), names.mid(0, 2));
        names = tray.serviceNames();

        tray.hideAll();
        ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().isEmpty(); }));
        // Hidden items give up their names on the bus, not just their place in the list.
        for (const QString &name : names)
            EXPECT_FALSE(nameOnBus(name)) << name.toStdString();

        tray.showRow(pictures(2), QStringLiteral("tip"), {}, {});
        ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() == 2; }));
        names = tray.serviceNames();
    }
    // Gone with the tray, as at quit.
    ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().isEmpty(); }));
    for (const QString &name : names)
        EXPECT_FALSE(nameOnBus(name)) << name.toStdString();
}

TEST_F(StatusNotifierTrayTest, ServesTheMenuBuiltWhenTheHostIsAboutToShowIt)
{
    FakeWatcher watcher(address);
    StatusNotifierTray tray(address);
    int built = 0;
    int quitChosen = 0;
    bool templateOn = true;
    // Counts each build. The toggle's state is read from templateOn when the menu is built, not
    // when it is shown.
    const auto makeMenu = [&] {
        ++built;
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Show"));
        menu->addSeparator();
        QAction *toggle = menu->addAction(QStringLiteral("Tem_plate"));
        toggle->setCheckable(true);
        toggle->setChecked(templateOn);
        QMenu *sizes = menu->addMenu(QStringLiteral("Sizes"));
        sizes->addAction(QStringLiteral("16 pt"))->setCheckable(true);
        QAction *quit = menu->addAction(QStringLiteral("Quit"));
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QObject::connect(quit, &QAction::triggered, [&] { ++quitChosen; });
        return menu;
    };
    tray.showRow(pictures(2), QStringLiteral("tip"), makeMenu, {});
    ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() == 2; }));
    const QString item = tray.serviceNames().constLast();
    const QString menuPath = property(item, QStringLiteral("/StatusNotifierItem"),
                                      QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu"))
                                 .value<QDBusObjectPath>()
                                 .path();
    ASSERT_FALSE(menuPath.isEmpty());
    const QString dbusMenu = QStringLiteral("com.canonical.dbusmenu");

    const auto call = [&](const QString &method, const QVariantList &arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(item, menuPath, dbusMenu, method);
        message.setArguments(arguments);
        return client.call(message, QDBus::BlockWithGui, 5000);
    };
    // Changed before AboutToShow, so only a menu built at that moment can show the toggle off.
    templateOn = false;
    const QDBusMessage shown = call(QStringLiteral("AboutToShow"), {0});
    ASSERT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();
    const int builtBefore = built;
    // Parent 0 is the root, depth -1 asks for the whole tree, and an empty list asks for all
    // properties.
    const QDBusMessage layout = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    EXPECT_EQ(built, builtBefore) << "the layout is that of the menu built for showing";
    DBusMenuLayoutItem root;
    layout.arguments().at(1).value<QDBusArgument>() >> root;
    ASSERT_EQ(root.children.size(), 5);
    EXPECT_EQ(root.children[0].properties.value(QStringLiteral("label")).toString(), QStringLiteral("Show"));
    EXPECT_EQ(root.children[1].properties.value(QStringLiteral("type")).toString(),
              QStringLiteral("separator"));
    const QVariantMap toggle = root.children[2].properties;
    // A single underscore marks a mnemonic in DBusMenu labels, so the label's literal underscore
    // is sent doubled.
    EXPECT_EQ(toggle.value(QStringLiteral("label")).toString(), QStringLiteral("Tem__plate"));
    EXPECT_EQ(toggle.value(QStringLiteral("toggle-type")).toString(), QStringLiteral("checkmark"));
    EXPECT_EQ(toggle.value(QStringLiteral("toggle-state")).toInt(), 0) << "the state of the moment it opened";
    EXPECT_EQ(root.children[3].properties.value(QStringLiteral("children-display")).toString(),
              QStringLiteral("submenu"));
    ASSERT_EQ(root.children[3].children.size(), 1);
    EXPECT_EQ(root.children[3].children[0].properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("16 pt"));
    const DBusMenuLayoutItem &quit = root.children[4];
    QList<QStringList> shortcut;
    // Ctrl+Q is sent as one key combination of the modifier's name and the key.
    quit.properties.value(QStringLiteral("shortcut")).value<QDBusArgument>() >> shortcut;
    EXPECT_EQ(shortcut, (QList<QStringList>{{QStringLiteral("Control"), QStringLiteral("q")}}));

    // Event takes the item id, the event kind, a variant of data and a timestamp; clicking Quit
    // triggers its QAction.
    const QDBusMessage clicked =
        call(QStringLiteral("Event"),
             {quit.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
    ASSERT_EQ(clicked.type(), QDBusMessage::ReplyMessage) << clicked.errorMessage().toStdString();
    EXPECT_TRUE(waitFor([&] { return quitChosen == 1; }));
}

TEST_F(StatusNotifierTrayTest, AnItemTheWatcherNeverListsHoldsBackNothingAndIsRegisteredAgain)
{
    FakeWatcher watcher(address);
    // The second registration is never answered, so that item is never listed.
    watcher.ignoredCall = 1;
    StatusNotifierTray tray(address);
    bool through = false;
    QObject::connect(&tray, &StatusNotifierTray::registered, [&] { through = true; });
    tray.showRow(pictures(4), QStringLiteral("tip"), {}, {});
    // The two after it are listed while the second is still missing.
    ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() >= 3; }, 8000))
        << qPrintable(watcher.registeredItems().join(QLatin1Char(' ')));
    // Once through, the row is checked, and what is missing comes back in its place.
    ASSERT_TRUE(waitFor([&] { return through; }, 20000));
    // After the registered signal, the watcher's list matches the tray's names in order, the
    // missing item included.
    EXPECT_EQ(watcher.registeredItems(), tray.serviceNames());
}

TEST_F(StatusNotifierTrayTest, AClickAndTheTooltipReachTheApplication)
{
    FakeWatcher watcher(address);
    StatusNotifierTray tray(address);
    int activated = 0;
    QList<QPoint> menus;
    QList<QPoint> pointed;
    // The callbacks for activation, the context menu at a point, and the pointer's position.
    tray.showRow(pictures(2), QStringLiteral("first"), {},
                 {[&] { ++activated; }, [&](QPoint at) { menus << at; }, [&](QPoint at) { pointed << at; }});
    ASSERT_TRUE(waitFor([&] { return watcher.registeredItems().size() == 2; }));
    const QString item = tray.serviceNames().constLast();
    const auto toolTipTitle = [&] {
        SniToolTip tip;
        property(item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
                 QStringLiteral("ToolTip"))
                .value<QDBusArgument>() >>
            tip;
        return tip.title;
    };
    EXPECT_EQ(toolTipTitle(), QStringLiteral("first"));
    tray.setToolTip(QStringLiteral("a（当前预览）\n模板"));
    EXPECT_EQ(toolTipTitle(), QStringLiteral("a（当前预览）\n模板"));

    const auto call = [&](const QString &method, const QVariantList &arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.kde.StatusNotifierItem"), method);
        message.setArguments(arguments);
        return client.call(message, QDBus::BlockWithGui, 5000);
    };
    ASSERT_EQ(call(QStringLiteral("Activate"), {12, 3}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitFor([&] { return activated == 1; })) << "a left click does nothing";
    // Activate also reports where it happened, through the third callback.
    EXPECT_EQ(pointed.value(0), QPoint(12, 3));
    ASSERT_EQ(call(QStringLiteral("ContextMenu"), {40, 5}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitFor([&] { return menus.size() == 1; }));
    EXPECT_EQ(menus.value(0), QPoint(40, 5));
    // A context menu request does not count as an activation.
    EXPECT_EQ(activated, 1);
}

TEST_F(StatusNotifierTrayTest, AHostThatRemembersIdsShowsRowsOfChangingLengthInOrder)
{
    FakeWatcher watcher(address);
    StatusNotifierTray tray(address);
    // A host that remembers ids: the tray is given the watcher's known list as the host's current
    // order.
    tray.setHostRules([&] {
        return StatusNotifierTray::HostRules{HostOrder::remembers,
                                             [&] { return std::optional(watcher.known); }};
    });
    const auto itemIds = [&] {
        QStringList ids;
        for (const QString &name : tray.serviceNames())
            ids << property(name, QStringLiteral("/StatusNotifierItem"),
                            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Id"))
                       .toString();
        return ids;
    };
    // Rows grow and shrink, so the known list keeps ids from longer rows that the shorter rows no
    // longer use.
    for (const int count : {3, 5, 2, 4}) {
        bool through = false;
        const QMetaObject::Connection done =
            QObject::connect(&tray, &StatusNotifierTray::registered, [&] { through = true; });
        tray.showRow(pictures(count), QStringLiteral("tip"), {}, {});
        ASSERT_TRUE(waitFor([&] { return through; })) << count;
        QObject::disconnect(done);
        // Each item answers the id the row gave its place, and the host's list shows them so.
        const QStringList ids = itemIds();
        // Each item answers the id that tray.ids() gives its place in the row.
        EXPECT_EQ(ids, tray.ids()) << count;
        EXPECT_TRUE(shownInOrder(watcher.known, ids))
            << count << ": " << qPrintable(watcher.known.join(QLatin1Char(' ')));
        EXPECT_EQ(watcher.registeredItems().size(), count);
    }
}

// GNOME's extension: each item placed at the left of the others, the registration answered
// once it is; it also takes by itself whatever items it finds on the bus, so an item is on the
// bus only once it registers. One item taken late (after the tray gave up waiting for it) stands
// out of place until the row is checked and registered again.
TEST_F(StatusNotifierTrayTest, AHostThatPutsNewItemsAtTheLeftShowsTheRowInOrder)
{
    // -1 takes no call late; 1 takes the second call 2.5 s late.
    for (const int late : {-1, 1}) {
        FakeWatcher watcher(address);
        watcher.answersWhenPlaced = true;
        watcher.lateCall = late;
        StatusNotifierTray tray(address);
        // A host that puts each new item at the left, with no list of ids to consult.
        tray.setHostRules([] { return StatusNotifierTray::HostRules{HostOrder::prepends, {}}; });
        bool through = false;
        QObject::connect(&tray, &StatusNotifierTray::registered, [&] { through = true; });
        tray.showRow(pictures(4), QStringLiteral("tip"), {}, {});
        ASSERT_TRUE(waitFor([&] { return through; }, 20000)) << late;
        if (late < 0) {
            // 1, 2, 3, 4 items on the bus at the four calls: each item appears on the bus only as
            // it registers, never ahead of its turn.
            EXPECT_EQ(watcher.onBusAtCall, (QList<int>{1, 2, 3, 4}))
                << "items on the bus before they register";
            EXPECT_EQ(watcher.listedAtCall, (QList<int>{0, 1, 2, 3}));
        }
        // placed gets each new item at its front, so a match here means the row's first item was
        // placed last. With a late item, this holds only after the tray has checked the row and
        // registered again.
        EXPECT_EQ(watcher.placed.join(QLatin1Char(' ')).toStdString(),
                  tray.serviceNames().join(QLatin1Char(' ')).toStdString())
            << "taken late: call " << late;
    }
}

} // namespace
} // namespace nookly

#include "StatusNotifierTrayTest.moc"
