/*
 * Tests the About panel. It checks the credit runs the panel is built from, the HTML its label
 * renders from them, and that link clicks go to the injected link opener. It also checks that the
 * application menu's About entry opens a single non-modal panel, and that the same panel is reused
 * after it is closed.
 */
#include "shell/AboutPanel.h"

#include "shell/AboutCredits.h"
#include "shell/AppDelegate.h"
#include "shell/ControlWindowController.h"
#include "shell/HelpLinks.h"
#include "shell/ShellFakes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(AboutPanelTest, CreditsAreTheTenRunsWithThreeLinksAndOneBoldHeading)
{
    // Each run carries text, an optional link and a bold flag, and the expected count is exactly
    // ten.
    const QList<CreditRun> runs = aboutCredits();
    ASSERT_EQ(runs.size(), 10);
    QList<QUrl> links;
    QStringList bold;
    for (const CreditRun &run : runs) {
        // A run without a link has an empty URL, and collecting the links in order also checks
        // their order.
        if (!run.link.isEmpty())
            links.append(run.link);
        if (run.bold)
            bold.append(run.text);
    }
    EXPECT_EQ(links,
              QList<QUrl>({helpLinks::productPage(), helpLinks::supportMail(), helpLinks::tracerProject()}));
    EXPECT_EQ(bold, QStringList{QStringLiteral("开源")});
    EXPECT_EQ(runs[0].text, QStringLiteral("在真实菜单栏中预览、比较与导出图标。"));
    EXPECT_EQ(runs[8].text, QStringLiteral("ombrel"));
    // The last run starts with the separator.
    EXPECT_TRUE(runs[9].text.startsWith(QStringLiteral(" · ")));
    // Nothing in the credits names a maker: the links are our own placeholders.
    for (const QUrl &link : links)
        EXPECT_TRUE(link.toString().contains(QStringLiteral("example.org"))) << link.toString().toStdString();
}

TEST(AboutPanelTest, ItsLinksOpenThroughTheDesktop)
{
    test::RecordingLinkOpener links;
    AboutPanel panel(links);
    // The label's text is HTML built from the runs: centred, with one anchor for each linked run.
    const QString html = panel.credits()->text();
    EXPECT_TRUE(html.contains(QStringLiteral("align=\"center\"")));
    EXPECT_EQ(html.count(QStringLiteral("<a href=")), 3);
    // Emitting linkActivated stands for a click, and the panel must hand the URL to the opener it
    // was given.
    Q_EMIT panel.credits()->linkActivated(helpLinks::supportMail().toString());
    EXPECT_EQ(links.opened, QList<QUrl>{helpLinks::supportMail()});
}

TEST(AboutPanelTest, TheApplicationMenuShowsOnePanelAndBringsItForwardAgain)
{
    test::RecordingLinkOpener links;
    test::ScriptedAlerts alerts;
    test::RecordingTrayHost tray;
    // The first service is left null, and the last one, the self-test hook, is empty.
    AppDelegate delegate({nullptr, &alerts, &links, &tray, {}});
    delegate.applicationDidFinishLaunching();
    // The application menu is the first entry of the menu bar.
    QMenu *app = delegate.controlWindow()->window()->menuBar()->actions().first()->menu();
    QAction *about = nullptr;
    for (QAction *action : app->actions())
        if (action->text() == QStringLiteral("关于 Nookly"))
            about = action;
    ASSERT_NE(about, nullptr);

    about->trigger();
    AboutPanel *first = delegate.aboutPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    // Closing only hides the panel: the second trigger must give back the same object and show it
    // again.
    first->close();
    about->trigger();
    EXPECT_EQ(delegate.aboutPanel(), first);
    EXPECT_TRUE(first->isVisible());
}

} // namespace
} // namespace nookly
