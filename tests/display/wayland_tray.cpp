// The status item on Wayland: a headless sway with waybar's tray (with-sway.sh), the row as our
// StatusNotifierItems. What counts is what the compositor shows: its tree of windows, read with
// swaymsg, and the warnings Qt prints.

#include "Driving.h"
#include "IconPixels.h"

#include "library/NooklyModel.h"
#include "platform/ui/SystemTrayHost.h"
#include "shell/StatusBarController.h"
#include "support/ModelLoading.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace nookly {
namespace {

using test::kIcons;
using test::waitFor;

QStringList warnings;
QtMessageHandler qtHandler = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
    if (qtHandler)
        qtHandler(type, context, message);
}

// The windows (views) the compositor shows, each by its title and whether it floats.
struct View {
    QString title;
    bool floating = false;
};

void collectViews(const QJsonObject &node, QList<View> &views)
{
    if (node.contains(QStringLiteral("pid")))
        views.append({node.value(QStringLiteral("name")).toString(),
                      node.value(QStringLiteral("type")).toString() == QLatin1String("floating_con")});
    for (const QString &key : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")})
        for (const QJsonValue child : node.value(key).toArray())
            collectViews(child.toObject(), views);
}

QList<View> compositorViews()
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!swaymsg.waitForFinished(5000))
        return {};
    QList<View> views;
    collectViews(QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object(), views);
    return views;
}

QMenu *shownMenu()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *menu = qobject_cast<QMenu *>(widget);
            menu && menu->isVisible() && menu->objectName() == QLatin1String("statusMenu"))
            return menu;
    return nullptr;
}

void runFor(int milliseconds)
{
    waitFor([] { return false; }, milliseconds, 10);
}

class WaylandTrayTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            GTEST_SKIP() << "needs a Wayland session";
        warnings.clear();
        qtHandler = qInstallMessageHandler(keepWarnings);
        urls = test::writeIcons(QDir(folder.path()));
        ASSERT_FALSE(urls.isEmpty());
        model.updateSettings([](PreviewSettings &s) {
            s.isTemplate = false;
            s.showGroupBracket = true;
            s.pointSize = 22;
        });
        mainWindow.setWindowTitle(QStringLiteral("Nookly"));
        mainWindow.resize(640, 400);
        controller.startObserving();
    }

    void TearDown() override { qInstallMessageHandler(qtHandler); }

    void showRow()
    {
        test::addAndWait(model, urls);
        // Items go on the bus as they register, one after another.
        ASSERT_TRUE(waitFor([&] { return rowOnBus(); })) << "no row on the bus";
    }

    bool rowOnBus() const
    {
        const QStringList items = host.statusNotifierItems();
        return items.size() >= 5 && std::all_of(items.cbegin(), items.cend(), [](const QString &item) {
                   return QDBusConnection::sessionBus().interface()->isServiceRegistered(item).value();
               });
    }

    // Asks an item for its menu as a host that shows no dbusmenu does.
    void askForMenu()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            host.statusNotifierItems().at(2), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ContextMenu"));
        call << 1200 << 10;
        QDBusConnection::sessionBus().asyncCall(call);
    }

    QTemporaryDir folder;
    QList<QUrl> urls;
    NooklyModel model;
    SystemTrayHost host;
    QWidget mainWindow;
    StatusBarController controller{model, host, [this] { mainWindow.show(); }, [] {}};
};

// Neither at the start nor when the tray host leaves.
TEST_F(WaylandTrayTest, ShowsTheRowWithoutAnyXEmbedAttempt)
{
    showRow();
    runFor(300);
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const uint hostProcess = bus->servicePid(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
    ASSERT_GT(hostProcess, 0U);
    ASSERT_EQ(::kill(static_cast<pid_t>(hostProcess), SIGTERM), 0);
    ASSERT_TRUE(
        waitFor([&] { return !bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")); }));
    runFor(300);
    EXPECT_TRUE(host.items().isEmpty()) << "XEmbed items made on Wayland";
    EXPECT_FALSE(warnings.join(QLatin1Char('\n')).contains(QLatin1String("systemTrayWindowChanged")))
        << warnings.join(QLatin1Char('\n')).toStdString();
    // A tray host again, for the tests after this one; the row comes back to it.
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("waybar"), {}));
    ASSERT_TRUE(
        waitFor([&] { return bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")); }));
    EXPECT_TRUE(waitFor([&] { return rowOnBus(); })) << "the row did not come back";
}

// A host that shows no dbusmenu asks for the menu with ContextMenu: it opens as a pop-up of the
// main window, shown for it where it was not, never as a window of its own.
TEST_F(WaylandTrayTest, ContextMenuPopsUpAMenuAndOpensNoWindowOfItsOwn)
{
    showRow();
    for (const bool windowShown : {false, true}) {
        SCOPED_TRACE(windowShown ? "main window shown" : "main window hidden");
        if (windowShown) {
            ASSERT_TRUE(
                waitFor([&] { return mainWindow.windowHandle() && mainWindow.windowHandle()->isExposed(); }));
        }
        askForMenu();
        ASSERT_TRUE(waitFor([] { return shownMenu() != nullptr; })) << "no menu";
        // Still open a moment later: a pop-up the compositor refused would be closed by now.
        runFor(500);
        QMenu *menu = shownMenu();
        ASSERT_TRUE(menu) << "the menu closed at once";
        EXPECT_EQ(menu->windowHandle()->transientParent(), mainWindow.windowHandle());
        // Its submenu too.
        const QList<QAction *> actions = menu->actions();
        const auto withSubmenu =
            std::find_if(actions.cbegin(), actions.cend(), [](const QAction *a) { return a->menu(); });
        ASSERT_NE(withSubmenu, actions.cend());
        menu->setActiveAction(*withSubmenu);
        ASSERT_TRUE(waitFor([&] { return (*withSubmenu)->menu()->isVisible(); })) << "no submenu";
        runFor(300);
        EXPECT_TRUE((*withSubmenu)->menu()->isVisible()) << "the submenu closed at once";
        const QList<View> views = compositorViews();
        ASSERT_EQ(views.size(), 1) << "the menu or its submenu opened as a window";
        EXPECT_EQ(views.front().title, mainWindow.windowTitle());
        if (qEnvironmentVariableIsSet("NOOKLY_SCREENSHOTS"))
            QProcess::execute(QStringLiteral("grim"),
                              {qEnvironmentVariable("NOOKLY_SCREENSHOTS") +
                               QStringLiteral("/wayland-menu-%1.png").arg(windowShown)});
        menu->close();
        ASSERT_TRUE(waitFor([] { return shownMenu() == nullptr; }));
    }
}

} // namespace
} // namespace nookly
