// The status item on a real tray: trayer under Xvfb, real QSystemTrayIcons, a real model.

#include "app/NooklyModel.h"
#include "app/ui/StatusBarController.h"
#include "platform/ui/SystemTrayHost.h"

#include <QApplication>
#include <QDeadlineTimer>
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
#include <functional>

namespace nookly {
namespace {

// Runs the event loop until `done` holds or the deadline passes; returns whether it holds.
bool waitFor(const std::function<bool()> &done, int milliseconds = 20000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

using PixelTest = std::function<bool(const QColor &)>;

bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 100 && c.blue() < 100;
}
bool isGreen(const QColor &c)
{
    return c.green() > 200 && c.red() < 100 && c.blue() < 100;
}
bool isBlue(const QColor &c)
{
    return c.blue() > 200 && c.red() < 100 && c.green() < 100;
}
bool isDark(const QColor &c)
{
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}

QImage grab(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// The bounding box of the pixels of `image` that pass `test`, in the image's pixels.
QRect box(const QImage &image, const PixelTest &test)
{
    QRect result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                result |= QRect(x, y, 1, 1);
    return result;
}

bool onScreen(const QSystemTrayIcon *item)
{
    const QRect geometry = item->geometry();
    return item->isVisible() && !geometry.isEmpty() &&
           QGuiApplication::primaryScreen()->geometry().contains(geometry);
}

class TrayItemsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000))
            << "no tray host";
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(colours[i]);
            const QString path = folder.filePath(QStringLiteral("icon%1.png").arg(i));
            ASSERT_TRUE(image.save(path));
            urls.append(QUrl::fromLocalFile(path));
        }
        // Own colours, so each icon can be found on the screen.
        PreviewSettings settings = model.settings();
        settings.isTemplate = false;
        settings.showGroupBracket = true;
        settings.pointSize = 22;
        model.setSettings(settings);
        controller.startObserving();
    }

    void setPointSize(double pointSize)
    {
        PreviewSettings settings = model.settings();
        settings.pointSize = pointSize;
        model.setSettings(settings);
    }

    // Waits until every item stands on the screen with its picture drawn, then checks that the
    // items run left to right in list order, each icon `pointSize` device pixels high and
    // square, the bracket marks as high and against the icons.
    void expectRowAt(double pointSize)
    {
        const int pixels = qRound(pointSize * QGuiApplication::primaryScreen()->devicePixelRatio());
        const PixelTest icons[] = {isRed, isGreen, isBlue};
        const auto drawn = [&] {
            const QList<QSystemTrayIcon *> items = host.items();
            if (items.size() != 5 || !std::all_of(items.cbegin(), items.cend(), onScreen))
                return false;
            // Each item paints on its own after docking; the row is there once all have.
            for (int i = 0; i < 3; ++i)
                if (box(grab(items[i + 1]->geometry()), icons[i]).height() != pixels)
                    return false;
            return box(grab(items.front()->geometry()), isDark).height() == pixels &&
                   box(grab(items.back()->geometry()), isDark).height() == pixels;
        };
        ASSERT_TRUE(waitFor(drawn)) << "items: " << host.items().size();

        const QList<QSystemTrayIcon *> items = host.items();
        for (qsizetype i = 1; i < items.size(); ++i)
            EXPECT_GE(items[i]->geometry().left(), items[i - 1]->geometry().right()) << "item " << i;

        for (int i = 0; i < 3; ++i) {
            const QImage picture = grab(items[i + 1]->geometry());
            const QRect icon = box(picture, icons[i]);
            EXPECT_EQ(icon.height(), pixels) << "icon " << i;
            EXPECT_NEAR(icon.width(), pixels, 1) << "icon " << i;
            for (int other = 0; other < 3; ++other) {
                if (other == i)
                    continue;
                EXPECT_TRUE(box(picture, icons[other]).isNull()) << "icon " << i << " shows a neighbour";
            }
        }

        const QImage opening = grab(items.front()->geometry());
        const QRect openingMark = box(opening, isDark);
        EXPECT_EQ(openingMark.height(), pixels);
        EXPECT_GE(openingMark.right(), opening.width() - 2) << "the opening mark hugs the first icon";
        const QRect closingMark = box(grab(items.back()->geometry()), isDark);
        EXPECT_EQ(closingMark.height(), pixels);
        EXPECT_LE(closingMark.left(), 1) << "the closing mark hugs the last icon";
    }

    QTemporaryDir folder;
    QList<QUrl> urls;
    NooklyModel model;
    SystemTrayHost host;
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

TEST_F(TrayItemsTest, RightClickOpensTheMenuAndLeftClickShowsTheMainWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is missing";
    model.add(urls);
    expectRowAt(22);

    ASSERT_TRUE(click(host.items()[2]->geometry(), 3));
    ASSERT_TRUE(waitFor([] {
        const QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->objectName() == QLatin1String("statusMenu");
    })) << "no menu after a right click";
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(mainWindowShown, 0);

    ASSERT_TRUE(click(host.items()[0]->geometry(), 1));
    EXPECT_TRUE(waitFor([&] { return mainWindowShown == 1; })) << "a left click on a bracket shows nothing";
}

TEST_F(TrayItemsTest, ShowsOneItemPerIconBetweenTheBracketsAndNoneWhenNothingIsChecked)
{
    model.add(urls);
    expectRowAt(22);
    QRect row;
    for (const QSystemTrayIcon *item : host.items())
        row |= item->geometry();

    setPointSize(28);
    expectRowAt(28);
    for (const QSystemTrayIcon *item : host.items())
        row |= item->geometry();

    model.setSelectedIDs({});
    model.syncFocus();
    ASSERT_TRUE(waitFor([&] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool anyTrayWindow = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
            return w->isVisible() && w->objectName() == QLatin1String("QSystemTrayIconSys");
        });
        const QImage strip = grab(row);
        return host.items().isEmpty() && !anyTrayWindow && box(strip, isRed).isNull() &&
               box(strip, isGreen).isNull() && box(strip, isBlue).isNull();
    })) << "the items stay on the tray";
}

} // namespace
} // namespace nookly
