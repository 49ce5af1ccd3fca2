// The status item on real panels: trayer and tint2 under Xvfb, real QSystemTrayIcons, a real
// model. The panels are started here, so that their order, colour and coming and going can be
// chosen.

#include "Driving.h"
#include "IconPixels.h"
#include "Panels.h"

#include "library/MenuBarIconSize.h"
#include "library/NooklyModel.h"
#include "platform/ui/SystemTrayHost.h"
#include "shell/StatusBarController.h"
#include "support/ModelLoading.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nookly {
namespace {

using test::box;
using test::isBlue;
using test::isGreen;
using test::isRed;
using test::Panel;
using test::PixelTest;

// The tray checks poll more often than the out-of-process ones: they wait on pixels, not on
// windows looked up through xdotool.
bool waitFor(const std::function<bool()> &done)
{
    return test::waitFor(done, 15000, 10);
}

bool isDark(const QColor &c)
{
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}
bool isLight(const QColor &c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

const QString kLightPanel = QStringLiteral("#d8d8d8");
const QString kDarkPanel = QStringLiteral("#282c34");

QImage grab(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// The strip at the top of the screen where both panels stand.
QImage panelStrip()
{
    return grab(QRect(0, 0, QGuiApplication::primaryScreen()->geometry().width(), 40));
}

bool onScreen(const QSystemTrayIcon *item)
{
    const QRect geometry = item->geometry();
    return item->isVisible() && !geometry.isEmpty() &&
           QGuiApplication::primaryScreen()->geometry().contains(geometry);
}

// The item windows shown, docked or about to be.
int dockedWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.cbegin(), windows.cend(), [](const QWidget *w) {
        return w->isVisible() && w->objectName() == QLatin1String("QSystemTrayIconSys");
    }));
}

using test::Icon;
using test::kIcons;

class TrayItemsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        urls = test::writeIcons(QDir(folder.path()));
        ASSERT_FALSE(urls.isEmpty());
        // Own colours, so each icon can be found on the screen.
        PreviewSettings settings = model.settings();
        settings.isTemplate = false;
        settings.showGroupBracket = true;
        settings.pointSize = 22;
        model.setSettings(settings);
        controller.startObserving();
    }

    void startPanel(Panel::Kind kind, const QString &colour, int height = 32)
    {
        panel = std::make_unique<Panel>(kind, colour, height);
        ASSERT_TRUE(panel->start());
        ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); })) << "no tray host";
    }

    void change(const std::function<void(PreviewSettings &)> &edit)
    {
        PreviewSettings settings = model.settings();
        edit(settings);
        model.setSettings(settings);
    }

    // Waits until the five items (two marks, three icons) stand on the screen in list order,
    // each icon drawn; `exactSize`: each icon `menuBarIconSize` high and wide. On a panel with
    // square slots (tint2) the wide icon spans two items: only the screen tells the icons apart.
    void expectRow(double pointSize, bool exactSize)
    {
        const auto drawn = [&] {
            const QList<QSystemTrayIcon *> items = host.items();
            if (items.size() < 5 || !std::all_of(items.cbegin(), items.cend(), onScreen))
                return false;
            if (!exactSize) {
                const QImage strip = panelStrip();
                return !box(strip, isRed).isEmpty() && !box(strip, isGreen).isEmpty() &&
                       !box(strip, isBlue).isEmpty();
            }
            for (int i = 0; i < 3; ++i) {
                const QRect icon = box(grab(items[i + 1]->geometry()), kIcons[i].test);
                if (icon.isEmpty() ||
                    (exactSize && std::abs(icon.height() - expectedSize(i, pointSize).height()) > 1))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(waitFor(drawn)) << describe(pointSize);
        // Settled: the host has read the order and any second placing is done.
        ASSERT_TRUE(waitFor([&] { return settled; }));
        ASSERT_TRUE(waitFor(drawn));

        // Read from the screen, not from our own bookkeeping: red, green, blue from left to right.
        const QImage strip = panelStrip();
        const QRect red = box(strip, isRed);
        const QRect green = box(strip, isGreen);
        const QRect blue = box(strip, isBlue);
        EXPECT_LT(red.center().x(), green.center().x());
        EXPECT_LT(green.center().x(), blue.center().x());
        const QList<QSystemTrayIcon *> items = host.items();
        for (qsizetype i = 1; i < items.size(); ++i)
            EXPECT_GE(items[i]->geometry().left(), items[i - 1]->geometry().right()) << "item " << i;

        if (!exactSize)
            return;
        for (int i = 0; i < 3; ++i) {
            const QImage picture = grab(items[i + 1]->geometry());
            const QRect icon = box(picture, kIcons[i].test);
            const QSizeF expected = expectedSize(i, pointSize);
            std::printf("  %d x %d icon at %g pt: %d x %d pixels on screen (true size %.2f x %.2f)\n",
                        kIcons[i].size.width(), kIcons[i].size.height(), pointSize, icon.width(),
                        icon.height(), expected.width(), expected.height());
            EXPECT_NEAR(icon.width(), expected.width(), 1) << "icon " << i;
            EXPECT_NEAR(icon.height(), expected.height(), 1) << "icon " << i;
        }
    }

    // What stands on the screen, for a failure message.
    std::string describe(double pointSize) const
    {
        QString text = QStringLiteral("%1 items at %2 pt:").arg(host.items().size()).arg(pointSize);
        const QList<QSystemTrayIcon *> items = host.items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QRect g = items[i]->geometry();
            text += QStringLiteral(" [%1,%2 %3x%4%5")
                        .arg(g.x())
                        .arg(g.y())
                        .arg(g.width())
                        .arg(g.height())
                        .arg(onScreen(items[i]) ? QString() : QStringLiteral(" off"));
            if (i >= 1 && i <= 3) {
                const QRect icon = box(grab(g), kIcons[i - 1].test);
                text += QStringLiteral(" icon %1x%2").arg(icon.width()).arg(icon.height());
            }
            text += QLatin1Char(']');
        }
        return text.toStdString();
    }

    static QSizeF expectedSize(int icon, double pointSize)
    {
        return menuBarIconSize(QSizeF(kIcons[icon].size), pointSize) *
               QGuiApplication::primaryScreen()->devicePixelRatio();
    }

    // The marks at either end, found by `test` (the panel's tint), as high as the bar.
    void expectMarks(double pointSize, const PixelTest &test)
    {
        const int pixels = qRound(pointSize * QGuiApplication::primaryScreen()->devicePixelRatio());
        const QList<QSystemTrayIcon *> items = host.items();
        ASSERT_TRUE(waitFor([&] {
            return box(grab(items.front()->geometry()), test).height() == pixels &&
                   box(grab(items.back()->geometry()), test).height() == pixels;
        })) << "the bracket marks do not show in the panel's tint";
    }

    QTemporaryDir folder;
    QList<QUrl> urls;
    std::unique_ptr<Panel> panel;
    NooklyModel model;
    SystemTrayHost host;
    bool settled = false;
    QMetaObject::Connection placed =
        QObject::connect(&host, &SystemTrayHost::rowPlaced, [this] { settled = true; });
    int mainWindowShown = 0;
    StatusBarController controller{model, host, [this] { ++mainWindowShown; }, [] {}};
};

// Clicks a mouse button on the middle of `area` through the X server, as a user would.
bool click(const QRect &area, int button)
{
    const QPoint centre = area.center();
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                              QString::number(centre.x()), QString::number(centre.y()),
                              QStringLiteral("click"), QString::number(button)}) == 0;
}

TEST_F(TrayItemsTest, ShowsWideTallAndSquareIconsAtTheirTrueSizeInListOrderOnTrayer)
{
    startPanel(Panel::Kind::trayer, kLightPanel);
    test::addAndWait(model, urls);
    expectRow(22, true);
    expectMarks(22, isDark);
    QRect row;
    for (const QSystemTrayIcon *item : host.items())
        row |= item->geometry();

    // The panel answers each item docked: the row docks one item per turn of the event loop, so
    // that the window goes on answering while it does.
    settled = false;
    change([](PreviewSettings &s) { s.pointSize = 28; });
    int mostDockedInATurn = 0;
    for (int turn = 0, before = 0; turn < 200 && !settled; ++turn) {
        QCoreApplication::processEvents();
        const int docked = dockedWindows();
        mostDockedInATurn = std::max(mostDockedInATurn, docked - before);
        before = docked;
        QThread::msleep(1);
    }
    EXPECT_EQ(mostDockedInATurn, 1);
    expectRow(28, true);
    expectMarks(28, isDark);
    for (const QSystemTrayIcon *item : host.items())
        row |= item->geometry();

    model.setSelectedIDs({});
    model.syncFocus();
    ASSERT_TRUE(waitFor([&] {
        const QImage strip = grab(row);
        return host.items().isEmpty() && dockedWindows() == 0 && box(strip, isRed).isNull() &&
               box(strip, isGreen).isNull() && box(strip, isBlue).isNull();
    })) << "the items stay on the tray";
}

TEST_F(TrayItemsTest, ReadsInListOrderOnAPanelThatAppendsAndTakesItsDarkTint)
{
    startPanel(Panel::Kind::tint2, kDarkPanel);
    test::addAndWait(model, urls);
    // tint2 gives every item the same square slot, wider than the bar is high: the wide icon is
    // cut across two of them. Only the order is measured here.
    expectRow(22, false);
    expectMarks(22, isLight);

    settled = false;
    change([](PreviewSettings &s) { s.isTemplate = true; });
    ASSERT_TRUE(waitFor([&] {
        const QList<QSystemTrayIcon *> items = host.items();
        // The square icon, last before the closing mark, the wide one having taken two slots.
        return settled && items.size() == 6 && std::all_of(items.cbegin(), items.cend(), onScreen) &&
               box(grab(items[4]->geometry()), isLight).width() >= 10;
    })) << "a template icon is not light on a dark panel";
    expectMarks(22, isLight);
    EXPECT_TRUE(isLight(host.paintedTint()));
}

TEST_F(TrayItemsTest, TemplatesAreDarkOnALightPanel)
{
    startPanel(Panel::Kind::trayer, kLightPanel);
    change([](PreviewSettings &s) { s.isTemplate = true; });
    test::addAndWait(model, urls);
    ASSERT_TRUE(waitFor([&] {
        const QList<QSystemTrayIcon *> items = host.items();
        return settled && items.size() == 5 && std::all_of(items.cbegin(), items.cend(), onScreen) &&
               box(grab(items[3]->geometry()), isDark).height() == 22;
    })) << "a template icon is not dark on a light panel";
    EXPECT_TRUE(isDark(host.paintedTint()));
    // The panel's colour is known: no outline for a panel of unknown colour is left.
    const auto white = [](const QColor &c) { return c.red() > 248 && c.green() > 248 && c.blue() > 248; };
    EXPECT_TRUE(waitFor([&] {
        QRect row;
        for (const QSystemTrayIcon *item : host.items())
            row |= item->geometry();
        return box(grab(row), white).isEmpty();
    })) << "the outline for an unknown panel stays";
}

TEST_F(TrayItemsTest, BuildsTheWholeRowWhenThePanelStartsLateAndAgainWhenItComesBack)
{
    test::addAndWait(model, urls);
    ASSERT_TRUE(waitFor([&] { return host.items().size() == 5; }));
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(dockedWindows(), 0) << "no panel, nothing docked";

    startPanel(Panel::Kind::trayer, kLightPanel);
    expectRow(22, true);

    settled = false;
    panel->stop();
    ASSERT_TRUE(waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
    startPanel(Panel::Kind::trayer, kLightPanel);
    expectRow(22, true);
}

// The columns of `strip` in which `test` finds a pixel, as runs [first, last].
QList<std::pair<int, int>> runsOf(const QImage &strip, const PixelTest &test)
{
    QList<std::pair<int, int>> runs;
    for (int x = 0; x < strip.width(); ++x) {
        bool found = false;
        for (int y = 0; y < strip.height() && !found; ++y)
            found = test(strip.pixelColor(x, y));
        if (!found)
            continue;
        if (!runs.isEmpty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

TEST_F(TrayItemsTest, KeepsTrueSizesGapsAndOneLineOnTrayerOfEitherHeight)
{
    test::addAndWait(model, urls);
    for (const int height : {24, 32}) {
        startPanel(Panel::Kind::trayer, kLightPanel, height);
        for (const double size : {16.0, 22.0, 28.0}) {
            settled = false;
            change([size](PreviewSettings &s) { s.pointSize = size; });
            // trayer's slots are two pixels lower than the panel: a taller bar is the panel's
            // to shrink.
            const bool fits = size <= height - 2;
            expectRow(size, fits);
            // Still so a while later: a panel that resizes late is measured again.
            QThread::msleep(300);
            QCoreApplication::processEvents();
            const QImage strip = panelStrip();
            const QRect red = box(strip, isRed);
            const QRect green = box(strip, isGreen);
            const QRect blue = box(strip, isBlue);
            std::printf("trayer %d px, %g pt: icons %dx%d %dx%d %dx%d, gaps %d %d, middles %g %g %g\n",
                        height, size, red.width(), red.height(), green.width(), green.height(), blue.width(),
                        blue.height(), green.left() - red.right() - 1, blue.left() - green.right() - 1,
                        red.center().y() + 0.5, green.center().y() + 0.5, blue.center().y() + 0.5);
            if (!fits)
                continue;
            // The Part's 2-point gaps, or a pixel more where an antialiased edge is faint.
            EXPECT_NEAR(green.left() - red.right() - 1, 2.5, 0.5) << height << " px, " << size << " pt";
            EXPECT_NEAR(blue.left() - green.right() - 1, 2.5, 0.5) << height << " px, " << size << " pt";
            // One line: every icon centred on the same middle.
            EXPECT_NEAR(red.center().y(), green.center().y(), 1) << height << " px, " << size << " pt";
            EXPECT_NEAR(blue.center().y(), green.center().y(), 1) << height << " px, " << size << " pt";
            EXPECT_EQ(host.items().size(), 5) << "trayer taken for square slots";
        }
        panel->stop();
        ASSERT_TRUE(waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
    }
}

TEST_F(TrayItemsTest, SplitsAWideIconAcrossSquareSlotsLargerThanTheBarWithOnlyThePanelsSpacing)
{
    // tint2 32 pixels high squares its slots at 32, spaced 2 apart; the bar is 22 high.
    startPanel(Panel::Kind::tint2, kLightPanel);
    test::addAndWait(model, urls);
    expectRow(22, false);
    ASSERT_TRUE(waitFor([&] { return host.items().size() == 6; })) << "the wide icon takes two slots";
    ASSERT_TRUE(waitFor([&] { return runsOf(panelStrip(), isRed).size() == 2; }));
    const QList<std::pair<int, int>> red = runsOf(panelStrip(), isRed);
    const int seam = red[1].first - red[0].second - 1;
    const int shown = red[0].second - red[0].first + red[1].second - red[1].first + 2;
    std::printf("tint2 32 px slots, 22 pt: wide icon %d px in two parts, seam %d px\n", shown, seam);
    EXPECT_LE(seam, 3) << "a seam wider than the panel's spacing";
    EXPECT_NEAR(shown, 38.5, 1);

    // The other sizes: at 16 points the wide icon fits one slot; at 28 it spans two again.
    for (const double size : {16.0, 28.0}) {
        settled = false;
        change([size](PreviewSettings &s) { s.pointSize = size; });
        ASSERT_TRUE(waitFor([&] { return settled; }));
        const int parts = size < 20 ? 1 : 2;
        ASSERT_TRUE(waitFor([&] { return runsOf(panelStrip(), isRed).size() == parts; })) << size << " pt";
        QThread::msleep(300);
        QCoreApplication::processEvents();
        const QImage strip = panelStrip();
        const QList<std::pair<int, int>> runs = runsOf(strip, isRed);
        int width = 0;
        for (const auto &run : runs)
            width += run.second - run.first + 1;
        const QRect red = box(strip, isRed);
        const QRect green = box(strip, isGreen);
        const QRect blue = box(strip, isBlue);
        std::printf("tint2 32 px slots, %g pt: icons %dx%d (%lld parts, seam %d) %dx%d %dx%d\n", size, width,
                    red.height(), static_cast<long long>(runs.size()),
                    runs.size() > 1 ? runs[1].first - runs[0].second - 1 : 0, green.width(), green.height(),
                    blue.width(), blue.height());
        const QSizeF wide = expectedSize(0, size);
        EXPECT_NEAR(width, wide.width(), 1) << size << " pt";
        EXPECT_NEAR(green.height(), expectedSize(1, size).height(), 1) << size << " pt";
        EXPECT_NEAR(blue.width(), expectedSize(2, size).width(), 1) << size << " pt";
        if (runs.size() > 1) {
            EXPECT_LE(runs[1].first - runs[0].second - 1, 3) << size << " pt";
        }
    }
}

// Run with QT_SCALE_FACTOR=2 (a ctest entry of its own): every picture is shown pixel for
// pixel, not stretched to a window rounded to whole points.
TEST_F(TrayItemsTest, ShowsTheRowPixelForPixelAtTwiceTheScale)
{
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 2)
        GTEST_SKIP() << "needs a screen scale of 2, not "
                     << QGuiApplication::primaryScreen()->devicePixelRatio();
    startPanel(Panel::Kind::trayer, kLightPanel, 48);
    test::addAndWait(model, urls);
    expectRow(22, true);
    expectMarks(22, isDark);
    const QImage strip = panelStrip();
    const QRect red = box(strip, isRed);
    const QRect green = box(strip, isGreen);
    const QRect blue = box(strip, isBlue);
    std::printf("trayer 48 px at 2x, 22 pt: icons %dx%d %dx%d %dx%d, gaps %d %d, middles %g %g %g\n",
                red.width(), red.height(), green.width(), green.height(), blue.width(), blue.height(),
                green.left() - red.right() - 1, blue.left() - green.right() - 1, red.center().y() + 0.5,
                green.center().y() + 0.5, blue.center().y() + 0.5);
    EXPECT_NEAR(green.left() - red.right() - 1, 4.5, 0.5);
    EXPECT_NEAR(blue.left() - green.right() - 1, 4.5, 0.5);
    EXPECT_NEAR(red.center().y(), green.center().y(), 1);
    EXPECT_NEAR(blue.center().y(), green.center().y(), 1);
}

TEST_F(TrayItemsTest, RightClickOpensTheMenuAndLeftClickShowsTheMainWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is missing";
    startPanel(Panel::Kind::trayer, kLightPanel);
    test::addAndWait(model, urls);
    expectRow(22, false);

    // WORKAROUND: trayer (1.1.8) sometimes swallows the first press on an item it has just
    // docked, before its embedding settles; a person would simply click again, and so does this.
    const auto menuShown = [] {
        const QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->objectName() == QLatin1String("statusMenu");
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        ASSERT_TRUE(click(host.items()[2]->geometry(), 3));
        shown = test::waitFor(menuShown, 3000, 10);
    }
    ASSERT_TRUE(shown) << "no menu after a right click";
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(mainWindowShown, 0);

    ASSERT_TRUE(click(host.items()[0]->geometry(), 1));
    EXPECT_TRUE(waitFor([&] { return mainWindowShown == 1; })) << "a left click on a bracket shows nothing";
}

} // namespace
} // namespace nookly
