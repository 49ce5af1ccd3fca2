/*
 * Tests the tray host that turns one TrayRow into one tray item per icon piece. It covers the
 * tooltip shared by the items, a new row replacing the old one, hiding, the tinting of template
 * rows from the desktop colour scheme or the palette, and how clicks are routed. The fixture saves
 * the application palette when it is built and restores it in TearDown, so that tint changes do
 * not leak into later tests. show() passes a menu factory and an activation callback that only
 * count their calls, so the tests can check which of the two a click reached.
 */
#include "platform/ui/SystemTrayHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using Kind = TrayRow::Piece::Kind;

// Two opaque 10 x 10 icons 2 points apart, in template form.
TrayRow templateRow()
{
    // The image is 22 wide. The first square covers x 0..9, x 10..11 is the transparent gap, and
    // the second square covers 12..21, which matches the pieces {icon, 0, 10} and {icon, 12, 10}
    // given as start and width.
    QImage image(22, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int x : {0, 12})
        for (int dx = 0; dx < 10; ++dx)
            for (int y = 0; y < 10; ++y)
                image.setPixelColor(x + dx, y, Qt::red);
    // The true flag marks the row as a template, so the host recolours its opaque pixels and the
    // red never shows.
    return {image, true, {{Kind::icon, 0, 10}, {Kind::icon, 12, 10}}};
}

// Pixel (5, 5) of a 10 x 10 render lies inside the opaque square, so it reads the fill colour
// after any tint.
QColor centreOf(const QSystemTrayIcon *item)
{
    return item->icon().pixmap(QSize(10, 10)).toImage().pixelColor(5, 5);
}

class SystemTrayHostTest : public ::testing::Test {
  protected:
    // The palette is process-wide, so the colour a test sets would otherwise survive into the next
    // test.
    void TearDown() override { QApplication::setPalette(original); }

    // Captured when the fixture is built, before any test body changes the palette.
    const QPalette original = QApplication::palette();
    SystemTrayHost host;
    int activations = 0;
    int menusMade = 0;
    // QPointer turns null when its menu is deleted, which lets a test tell a deleted menu from one
    // that is still alive.
    QPointer<QMenu> lastMenu;

    // The factory builds a new menu on each call, counts the call and remembers the menu, without
    // keeping ownership of it.
    void show(const TrayRow &row)
    {
        host.showRow(
            row, QStringLiteral("tip"),
            [this] {
                ++menusMade;
                auto menu = std::make_unique<QMenu>();
                menu->addAction(QStringLiteral("entry"));
                lastMenu = menu.get();
                return menu;
            },
            [this] { ++activations; });
    }
};

TEST_F(SystemTrayHostTest, ItemsShareTooltipAndGoTogether)
{
    show(templateRow());
    ASSERT_EQ(host.items().size(), 2);
    host.setToolTip(QStringLiteral("renewed"));
    for (const QSystemTrayIcon *item : host.items())
        EXPECT_EQ(item->toolTip(), QStringLiteral("renewed"));

    show(templateRow());
    EXPECT_EQ(host.items().size(), 2) << "a new row replaces the old one";
    host.hideAll();
    EXPECT_TRUE(host.items().isEmpty());
}

TEST_F(SystemTrayHostTest, TintsTemplatesWithTheWindowTextColorAndAgainWhenItChanges)
{
    QPalette palette = original;
    palette.setColor(QPalette::WindowText, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    show(templateRow());
    EXPECT_EQ(centreOf(host.items().front()), QColor(10, 20, 30));

    palette.setColor(QPalette::WindowText, QColor(230, 240, 250));
    // Only the palette changes here, with no second showRow, so the existing items must repaint on
    // their own.
    QApplication::setPalette(palette);
    for (const QSystemTrayIcon *item : host.items())
        EXPECT_EQ(centreOf(item), QColor(230, 240, 250));

    // Same pixels with the flag cleared: the red is expected to come through untinted on the
    // second piece.
    TrayRow own = templateRow();
    own.isTemplate = false;
    show(own);
    EXPECT_EQ(centreOf(host.items().back()), QColor(Qt::red));
}

TEST(SystemTrayHostTint, FollowsTheDesktopColorSchemeBeforeThePalette)
{
    // No panel to read offscreen: the desktop's preference comes before the palette's text colour.
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/gtk-3.0");
    // The host reads this GTK settings file under XDG_CONFIG_HOME as the desktop's dark
    // preference.
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Settings]\ngtk-application-prefer-dark-theme=1\n");
    settings.close();
    QPalette palette = QApplication::palette();
    const QPalette original = palette;
    palette.setColor(QPalette::WindowText, QColor(10, 20, 30));
    // The palette's text colour is dark, so getting white back shows that the desktop scheme takes
    // priority over the palette.
    QApplication::setPalette(palette);
    {
        SystemTrayHost host;
        // Empty callbacks are enough because this test emits no clicks.
        host.showRow(templateRow(), QStringLiteral("tip"), {}, {});
        EXPECT_EQ(centreOf(host.items().front()), QColor(255, 255, 255)) << "light on a dark desktop";
    }
    QApplication::setPalette(original);
    settings.remove();
}

TEST_F(SystemTrayHostTest, LeftClickActivatesAndTheContextRequestPopsAFreshMenu)
{
    show(templateRow());
    QSystemTrayIcon *item = host.items().back();
    // Trigger and DoubleClick both count as activations and build no menu.
    Q_EMIT item->activated(QSystemTrayIcon::Trigger);
    Q_EMIT item->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(menusMade, 0);

    Q_EMIT item->activated(QSystemTrayIcon::Context);
    ASSERT_EQ(menusMade, 1);
    ASSERT_TRUE(lastMenu);
    EXPECT_TRUE(lastMenu->isVisible());
    lastMenu->close();
    // Deletion is deferred, so DeferredDelete events must be dispatched before the QPointer can
    // turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(lastMenu) << "a closed menu is deleted";

    // A second context request builds another menu through the factory instead of reusing the
    // deleted one.
    Q_EMIT item->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(menusMade, 2);
    // Closed so that the menu does not stay visible after the test.
    if (lastMenu)
        lastMenu->close();
}

} // namespace
} // namespace nookly
