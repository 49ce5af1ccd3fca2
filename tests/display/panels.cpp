// The status item on the panels that Debian's desktops ship: xfce4-panel and lxqt-panel (our
// StatusNotifierItems), GNOME Shell's top bar with the AppIndicator extension (StatusNotifier),
// lxpanel and polybar (XEmbed), each in a session of its own
// (with-session.sh), light or dark, started before or after the icons are shown. What counts
// is read from the screen and, for StatusNotifier, from the bus as a host reads it. Which panel
// and theme: NOOKLY_PANEL (xfce, lxqt, gnome, lxpanel, polybar) and NOOKLY_THEME (light, dark).
// NOOKLY_SCREENSHOTS names a folder to keep the panel's pictures in.

#include "DesktopPanels.h"
#include "Driving.h"
#include "IconPixels.h"

#include "library/MenuBarIconSize.h"
#include "library/NooklyModel.h"
#include "platform/ui/StatusNotifierTypes.h"
#include "platform/ui/SystemTrayHost.h"
#include "platform/ui/X11Tray.h"
#include "shell/StatusBarController.h"
#include "support/ModelLoading.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace nookly {
namespace {

using test::box;
using test::DesktopPanel;
using test::isBlue;
using test::isGreen;
using test::isRed;
using test::PixelTest;

int lightness(const QColor &c)
{
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
}

using test::Icon;
using test::kIcons;

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QImage panelStrip()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, 0, 0, screen->geometry().width(), 48).toImage();
}

QVariant busProperty(const QString &service, const QString &path, const QString &interface,
                     const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::BlockWithGui, 5000);
    return reply.arguments().isEmpty() ? QVariant()
                                       : reply.arguments().constFirst().value<QDBusVariant>().variant();
}

class PanelsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const std::optional<DesktopPanel::Kind> kind =
            DesktopPanel::named(QString::fromLocal8Bit(qgetenv("NOOKLY_PANEL")));
        if (!kind)
            GTEST_SKIP() << "NOOKLY_PANEL names no panel";
        dark = qgetenv("NOOKLY_THEME") == "dark";
        panel = std::make_unique<DesktopPanel>(*kind, dark);
        urls = test::writeIcons(QDir(folder.path()));
        ASSERT_FALSE(urls.isEmpty());
        model.updateSettings([](PreviewSettings &s) {
            s.isTemplate = false;
            s.showGroupBracket = true;
            s.pointSize = pointSize();
        });
        controller.startObserving();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &controller,
                         &StatusBarController::removeStatusItem);
    }

    void startPanel()
    {
        ASSERT_TRUE(panel->start());
        if (panel->speaksStatusNotifier()) {
            ASSERT_TRUE(test::waitFor(
                [] {
                    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kWatcher).value() &&
                           busProperty(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                       QStringLiteral("IsStatusNotifierHostRegistered"))
                               .toBool();
                },
                40000))
                << "no StatusNotifier watcher with a host";
        } else {
            ASSERT_TRUE(test::waitFor([] { return x11Tray::hostWindow() != 0; })) << "no XEmbed tray";
        }
    }

    // NOOKLY_POINT_SIZE: the bar's height, 22 by default.
    static int pointSize()
    {
        const int size = qEnvironmentVariableIntValue("NOOKLY_POINT_SIZE");
        return size > 0 ? size : 22;
    }

    // How much the panel shrinks the row: a StatusNotifier host draws every picture at its own
    // icon size, and polybar's slots are no higher than its tray-maxsize; a bar higher than
    // that cannot fit.
    double hostScale() const
    {
        const bool sized = panel->speaksStatusNotifier() || panel->kind() == DesktopPanel::Kind::polybar;
        if (!sized || panel->iconSize() >= pointSize())
            return 1;
        return double(panel->iconSize()) / pointSize();
    }

    bool orderedWatcher() const { return panel->kind() != DesktopPanel::Kind::xfce; }
    // GNOME's extension puts each new item at the left: the row registers from its right end.
    bool reversedWatcher() const { return panel->kind() == DesktopPanel::Kind::gnome; }

    void keep(const QImage &strip, const char *what) const
    {
        const QByteArray folderName = qgetenv("NOOKLY_SCREENSHOTS");
        if (folderName.isEmpty())
            return;
        strip.save(
            QStringLiteral("%1/%2-%3-%4-%5.png")
                .arg(QString::fromLocal8Bit(folderName), QString::fromLocal8Bit(qgetenv("NOOKLY_PANEL")),
                     dark ? QStringLiteral("dark") : QStringLiteral("light"),
                     QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                     QLatin1String(what)));
    }

    // Waits for the three icons to stand in the panel, still for two and a half seconds (a panel
    // may square an item's slot a moment after it took it, and the row is cut anew), and
    // answers their boxes on the screen.
    QList<QRect> settledIcons()
    {
        QList<QRect> last;
        int still = 0;
        test::waitFor(
            [&] {
                const QImage strip = panelStrip();
                QList<QRect> boxes;
                for (const Icon &icon : kIcons)
                    boxes << box(strip, icon.test);
                const bool all =
                    std::none_of(boxes.cbegin(), boxes.cend(), [](const QRect &r) { return r.isEmpty(); });
                still = all && boxes == last ? still + 1 : 0;
                last = boxes;
                return still >= 25;
            },
            20000, 100);
        return last;
    }

    // Order, one line, sizes and the marks' contrast in own colours; then the templates'.
    void expectRow()
    {
        const QList<QRect> icons = settledIcons();
        ASSERT_EQ(icons.size(), 3);
        for (const QRect &icon : icons)
            ASSERT_FALSE(icon.isEmpty()) << "an icon is missing from the panel";
        const QImage strip = panelStrip();
        keep(strip, "colour");
        const double dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
        for (int i = 0; i < 3; ++i) {
            const QSizeF expected = menuBarIconSize(QSizeF(kIcons[i].size), pointSize()) * dpr * hostScale();
            std::printf("  %s %s: %d x %d icon shows %d x %d at (%d, %d) (true size %.1f x %.1f)\n",
                        qgetenv("NOOKLY_PANEL").constData(), dark ? "dark" : "light", kIcons[i].size.width(),
                        kIcons[i].size.height(), icons[i].width(), icons[i].height(), icons[i].x(),
                        icons[i].y(), expected.width(), expected.height());
            // The row keeps every icon's true size; a wide icon spans two slots, its seam no
            // wider than a panel's spacing between items.
            EXPECT_NEAR(icons[i].height(), expected.height(), 1.5) << "icon " << i;
            EXPECT_GE(icons[i].width(), expected.width() - 1.5) << "icon " << i;
            // GNOME spaces its top bar's buttons 12 pixels or more apart: a panel limit.
            const int seam = panel->kind() == DesktopPanel::Kind::gnome ? 40 : 16;
            EXPECT_LE(icons[i].width(), expected.width() + seam) << "icon " << i;
        }
        EXPECT_LT(icons[0].center().x(), icons[1].center().x()) << "the row does not read in list order";
        EXPECT_LT(icons[1].center().x(), icons[2].center().x()) << "the row does not read in list order";
        for (const QRect &icon : icons)
            EXPECT_NEAR(icon.center().y(), icons[0].center().y(), 2) << "not on one line";

        // The marks stand out from the panel, beside the first icon and after the last.
        expectContrast(icons, false);

        model.updateSettings([](PreviewSettings &s) { s.isTemplate = true; });
        QImage templates;
        ASSERT_TRUE(test::waitFor(
            [&] {
                templates = panelStrip();
                return box(templates, isRed).isEmpty() && box(templates, isGreen).isEmpty() &&
                       box(templates, isBlue).isEmpty();
            },
            10000, 100))
            << "the icons keep their colours as templates";
        expectContrast(icons, true);
        keep(panelStrip(), "template");
        expectClickKeepsTint(icons);
    }

    // A host tells where an item was clicked (Activate's x and y): on a light panel over a dark
    // desktop, the colour read there is the panel's, not the desktop's below it, and the
    // template icons keep their contrast.
    void expectClickKeepsTint(const QList<QRect> &icons)
    {
        // GNOME's top bar is dark in either theme.
        if (!panel->speaksStatusNotifier() || lightness(panel->colour()) < 128)
            return;
        // The desktop below the panel: a dark window from just under it to the bottom.
        QWidget desktop(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        QPalette palette = desktop.palette();
        palette.setColor(QPalette::Window, QColor(16, 16, 16));
        desktop.setPalette(palette);
        desktop.setAutoFillBackground(true);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        desktop.setGeometry(0, 33, screen.width(), screen.height() - 33);
        desktop.show();
        test::waitFor([] { return false; }, 300, 50);
        const QStringList ours = host.statusNotifierItems();
        ASSERT_FALSE(ours.isEmpty());
        for (int click = 0; click < 2; ++click) {
            QDBusMessage activate = QDBusMessage::createMethodCall(
                ours.constFirst(), QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
            // Pressed at the item's lower edge, the panel's last row: most of an area around
            // that point lies below the panel.
            activate << icons[1].center().x() << 31;
            QDBusConnection::sessionBus().asyncCall(activate);
            test::waitFor([] { return false; }, 700, 50);
        }
        EXPECT_LT(lightness(host.paintedTint()), 128) << "a click turned the icons white";
        expectContrast(icons, true);
    }

    // The panel's colour: the commonest in the strip.
    static QColor panelColorOf(const QImage &strip)
    {
        std::map<QRgb, int> counts;
        for (int y = 0; y < std::min(strip.height(), 30); ++y)
            for (int x = 0; x < strip.width(); ++x)
                ++counts[strip.pixel(x, y)];
        return QColor::fromRgb(
            std::max_element(counts.cbegin(), counts.cend(), [](const auto &a, const auto &b) {
                return a.second < b.second;
            })->first);
    }

    // Pixels that differ from the panel by 100 or more in lightness draw both marks as high as
    // the bar and, for templates, every icon; waits a little for a row being placed anew.
    void expectContrast(const QList<QRect> &icons, bool templates)
    {
        QImage strip;
        test::waitFor(
            [&] {
                strip = panelStrip();
                return contrastHolds(strip, icons, templates, false);
            },
            5000, 100);
        contrastHolds(strip, icons, templates, true);
    }

    bool contrastHolds(const QImage &strip, const QList<QRect> &icons, bool templates, bool report)
    {
        const QColor panelColor = panelColorOf(strip);
        int best = 0;
        const auto contrasting = [&](const QRect &area) {
            QRect found;
            for (int y = std::max(0, area.top()); y <= std::min(strip.height() - 1, area.bottom()); ++y)
                for (int x = std::max(0, area.left()); x <= std::min(strip.width() - 1, area.right()); ++x) {
                    const int difference =
                        std::abs(lightness(strip.pixelColor(x, y)) - lightness(panelColor));
                    best = std::max(best, difference);
                    if (difference >= 100)
                        found |= QRect(x, y, 1, 1);
                }
            return found;
        };
        const int top = icons[1].top() - 2;
        const int height = icons[1].height() + 4;
        const QRect left = contrasting(QRect(icons[0].left() - 40, top, 39, height));
        const QRect right = contrasting(QRect(icons[2].right() + 1, top, 40, height));
        bool holds = left.height() >= icons[1].height() - 1 && right.height() >= icons[1].height() - 1;
        for (int i = 0; templates && i < 3; ++i)
            holds = holds && contrasting(icons[i]).height() >= icons[i].height() - 1;
        if (!report)
            return holds;
        const char *what = templates ? "template icons" : "marks beside icons in own colours";
        std::printf("  %s: contrast %d on a panel of %s\n", what, best, qPrintable(panelColor.name()));
        EXPECT_GE(left.height(), icons[1].height() - 1) << what << ": the opening mark does not stand out";
        EXPECT_GE(right.height(), icons[1].height() - 1) << what << ": the closing mark does not stand out";
        for (int i = 0; templates && i < 3; ++i)
            EXPECT_GE(contrasting(icons[i]).height(), icons[i].height() - 1) << what << ": icon " << i;
        return holds;
    }

    // The watcher lists our items in row order, and each serves the status item's menu.
    void expectBusRow()
    {
        if (!panel->speaksStatusNotifier()) {
            EXPECT_TRUE(host.statusNotifierItems().isEmpty()) << "StatusNotifier items without a watcher";
            return;
        }
        const QStringList ours = host.statusNotifierItems();
        ASSERT_FALSE(ours.isEmpty());
        const QStringList listed = busProperty(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                               QStringLiteral("RegisteredStatusNotifierItems"))
                                       .toStringList();
        QStringList order;
        for (const QString &entry : listed)
            for (const QString &name : ours)
                if (entry.startsWith(name))
                    order << name;
        // xfce's watcher keeps its list in a hash table, in no order; its tray shows items in
        // the order of the ids it remembers, which the screen has shown above.
        if (!orderedWatcher()) {
            order.sort();
            QStringList sorted = ours;
            sorted.sort();
            EXPECT_EQ(order, sorted) << "the watcher lists: " << qPrintable(listed.join(QLatin1Char(' ')));
        } else {
            QStringList expected = ours;
            if (reversedWatcher())
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(order, expected) << "the watcher lists: " << qPrintable(listed.join(QLatin1Char(' ')));
        }

        for (const QString &item : ours) {
            QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                                               QStringLiteral("com.canonical.dbusmenu"),
                                                               QStringLiteral("GetLayout"));
            call << 0 << -1 << QStringList();
            const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 5000);
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
            DBusMenuLayoutItem root;
            reply.arguments().at(1).value<QDBusArgument>() >> root;
            QStringList labels;
            for (const DBusMenuLayoutItem &entry : root.children)
                labels << entry.properties.value(QStringLiteral("label")).toString();
            EXPECT_TRUE(
                labels.contains(QStringLiteral("显示主窗口")) &&
                labels.contains(QStringLiteral("模板图标")) && labels.contains(QStringLiteral("分组括号")) &&
                labels.contains(QStringLiteral("图标尺寸")) && labels.contains(QStringLiteral("退出 Nookly")))
                << qPrintable(labels.join(QLatin1Char('|')));
            quitEntry = root.children.isEmpty() ? 0 : root.children.constLast().id;
        }
    }

    // Chooses the quit entry over D-Bus, as a host does: the application quits and leaves
    // nothing registered.
    void expectQuitFromTheMenu()
    {
        if (!panel->speaksStatusNotifier())
            return;
        const QStringList ours = host.statusNotifierItems();
        ASSERT_FALSE(ours.isEmpty());
        bool timedOut = false;
        QTimer::singleShot(0, [&] {
            QDBusMessage event = QDBusMessage::createMethodCall(ours.constFirst(), QStringLiteral("/MenuBar"),
                                                                QStringLiteral("com.canonical.dbusmenu"),
                                                                QStringLiteral("Event"));
            event << quitEntry << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString()))
                  << 0u;
            QDBusConnection::sessionBus().asyncCall(event);
        });
        QTimer::singleShot(10000, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        QCoreApplication::exec();
        EXPECT_FALSE(timedOut) << "choosing the quit entry does not quit";
        EXPECT_TRUE(test::waitFor([&] {
            const QStringList listed = busProperty(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                   kWatcher, QStringLiteral("RegisteredStatusNotifierItems"))
                                           .toStringList();
            return std::none_of(listed.cbegin(), listed.cend(), [&](const QString &entry) {
                return std::any_of(ours.cbegin(), ours.cend(),
                                   [&](const QString &n) { return entry.startsWith(n); });
            });
        })) << "items stay registered after quit";
    }

    bool dark = false;
    std::unique_ptr<DesktopPanel> panel;
    QTemporaryDir folder;
    QList<QUrl> urls;
    NooklyModel model;
    SystemTrayHost host;
    StatusBarController controller{model, host, [] {}, [] {}};
    int quitEntry = 0;
};

TEST_F(PanelsTest, PanelStartedBeforeTheIcons)
{
    startPanel();
    test::addAndWait(model, urls);
    expectRow();
    expectBusRow();
    expectQuitFromTheMenu();
}

TEST_F(PanelsTest, PanelStartedAfterTheIcons)
{
    test::addAndWait(model, urls);
    QThread::msleep(500);
    QCoreApplication::processEvents();
    startPanel();
    expectRow();
    expectBusRow();
}

} // namespace
} // namespace nookly
