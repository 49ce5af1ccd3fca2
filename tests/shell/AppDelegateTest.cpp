/*
 * Tests the app delegate's launch order, the life of the main window, reopen handling, the tray
 * status item and the menu bar. Fakes record alerts, opened links and tray rows. services() wires
 * them in together with a self-test hook that logs a step when it runs. settle() is called between
 * steps because much of the delegate's work is queued or deferred. ScopedEnvironment sets or
 * clears the smoke variable, whose presence decides whether the self-test runs, and restores it
 * afterwards.
 */
#include "shell/AppDelegate.h"
#include "views/SettingsView.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "shell/ControlWindowController.h"
#include "shell/ControlWindowView.h"
#include "shell/DeferredTrayHost.h"
#include "shell/HelpLinks.h"
#include "shell/ShellFakes.h"
#include "shell/StatusBarController.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace nookly {
namespace {

void settle()
{
    // The first pass runs queued work, then deferred deletions are dispatched, and the last pass
    // handles whatever those deletions posted.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Sets an environment variable for the life of the object and restores the earlier state.
class ScopedEnvironment {
  public:
    // had_ is read before anything changes so the destructor can restore the earlier state. A null
    // value unsets the variable while "" sets it empty, which keeps unset apart from empty.
    ScopedEnvironment(const char *name, const char *value)
        : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        if (had_)
            old_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; callers pass string literals.
    const char *name_;
    bool had_;
    QByteArray old_;
};

// Returns the first action whose text matches exactly, or null; callers that trigger the result
// directly rely on it being there.
QAction *findAction(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Records the launch's visible steps as they happen, wherever they are made.
class LaunchRecorder : public QObject {
  public:
    // An application-wide filter also sees events for windows and menus created later during
    // launch.
    explicit LaunchRecorder(const AppDelegate &delegate) : delegate_(delegate)
    {
        qApp->installEventFilter(this);
    }
    ~LaunchRecorder() override { qApp->removeEventFilter(this); }

    QStringList steps;
    bool statusBarAtShow = false;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Besides recording the step, this notes whether the status bar already existed when the
        // window appeared.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("controlWindow")) {
            steps.append(QStringLiteral("window shown"));
            statusBarAtShow = delegate_.statusBar() != nullptr;
        }
        if (event->type() == QEvent::ActionAdded) {
            QAction *action = static_cast<QActionEvent *>(event)->action();
            // Adding the file menu to a menu bar marks the menus as installed. The help menu gets
            // several actions, so that step is recorded only once.
            if (qobject_cast<QMenuBar *>(watched) && action->menu() &&
                action->menu()->objectName() == QLatin1String("fileMenu"))
                steps.append(QStringLiteral("menus installed"));
            if (watched->objectName() == QLatin1String("helpMenu") &&
                !steps.contains(QStringLiteral("help extended")))
                steps.append(QStringLiteral("help extended"));
        }
        // Returning false lets every event pass on unchanged.
        return false;
    }

  private:
    const AppDelegate &delegate_;
};

class AppDelegateTest : public ::testing::Test {
  protected:
    AppDelegate::Services services()
    {
        // The last service is the self-test hook; it appends a marker so the test can see the
        // hook's place in the launch order.
        return {nullptr, &alerts, &links, &tray,
                [this](NooklyModel &) { selfTestRuns.append(QStringLiteral("self-test")); }};
    }

    // Checks the first candidate of a small library.
    void checkOne(AppDelegate &delegate)
    {
        const IconCandidate icon = test::bitmapCandidate(QStringLiteral("icon"));
        // A checked candidate is what makes the delegate show a tray row.
        delegate.model().setCandidates({icon});
        delegate.model().setChecked(true, icon.id);
        settle();
    }

    test::ScriptedAlerts alerts;
    test::RecordingLinkOpener links;
    test::RecordingTrayHost tray;
    QStringList selfTestRuns;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrder)
{
    // An empty value still counts as present, so the self-test runs.
    const ScopedEnvironment smoke("TESSELKO_SMOKE", "");
    AppDelegate delegate(services());
    LaunchRecorder recorder(delegate);

    delegate.applicationDidFinishLaunching();
    QStringList steps = recorder.steps;
    steps.append(selfTestRuns);

    // The window is shown before the menus are installed, and the self-test comes last.
    EXPECT_EQ(steps, QStringList({"window shown", "menus installed", "help extended", "self-test"}));
    EXPECT_TRUE(recorder.statusBarAtShow);
    ASSERT_NE(delegate.recentSessionsMenu(), nullptr);

    // Nothing is checked at launch, so no status item; the status item follows the library
    // from then on.
    settle();
    // No candidate is checked yet, so no row has been shown.
    EXPECT_EQ(tray.rowsShown, 0);
    checkOne(delegate);
    EXPECT_TRUE(tray.shown);
}

TEST_F(AppDelegateTest, TheSelfTestRunsWheneverItsVariableIsPresent)
{
    const struct {
        const char *value;
        bool runs;
    } cases[] = {{nullptr, false}, {"", true}, {"0", true}};
    for (const auto &c : cases) {
        const ScopedEnvironment smoke("TESSELKO_SMOKE", c.value);
        selfTestRuns.clear();
        AppDelegate delegate(services());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(!selfTestRuns.isEmpty(), c.runs) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(AppDelegateTest, TheMainWindowIsKeptWhenClosedAndComesBackAsItWas)
{
    // Unset, so the self-test stays out of this test.
    const ScopedEnvironment smoke("TESSELKO_SMOKE", nullptr);
    AppDelegate delegate(services());
    delegate.applicationDidFinishLaunching();
    settle();
    QMainWindow *window = delegate.controlWindow()->window();
    const QWidget *content = delegate.controlWindow()->view();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nookly"));
    // The menu bar sits above the content, inside the window.
    EXPECT_EQ(content->size(), QSize(1180, 760));
    // Three splitter columns, with the outer two at 240 and 300.
    const QList<int> columns = delegate.controlWindow()->view()->splitter()->sizes();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.first(), 240);
    EXPECT_EQ(columns.last(), 300);
    EXPECT_EQ(window->width(), 1180);
    EXPECT_GT(window->height(), 760);
    // The title bar stays within reach, also on a screen smaller than the window (as the test
    // platform's is), and the window is centred where it fits, give or take its frame.
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_GE(frame.top(), available.top());
    EXPECT_GE(frame.left(), available.left());
    // Frame thickness plus one pixel. For example, a 1190 x 800 frame around a 1180 x 770 window
    // gives max(10, 30) + 1 = 31.
    const int slack = std::max(frame.width() - window->width(), frame.height() - window->height()) + 1;
    const QPoint offCentre = window->geometry().center() - available.center();
    // Centring is checked only on an axis where the frame fits the available area.
    if (frame.width() <= available.width()) {
        EXPECT_LE(std::abs(offCentre.x()), slack);
    }
    if (frame.height() <= available.height()) {
        EXPECT_LE(std::abs(offCentre.y()), slack);
    }
    EXPECT_TRUE(window->isVisible());
    // Shrinking the window below its minimum: the content keeps at least 1020 x 600.
    window->resize(500, 300);
    settle();
    EXPECT_GE(content->width(), 1020);
    EXPECT_GE(content->height(), 600);

    const IconCandidate icon = test::bitmapCandidate(QStringLiteral("icon"));
    // Setting a vectorize source opens a sheet in the view.
    delegate.controlWindow()->panelState().setVectorizeSource(icon);
    settle();
    // Closing hides the window without destroying it, so the same pointer stays valid.
    window->close();
    settle();
    EXPECT_FALSE(window->isVisible());
    // The sheet goes with its window.
    ASSERT_NE(delegate.controlWindow()->view()->currentSheet(), nullptr);
    EXPECT_FALSE(delegate.controlWindow()->view()->currentSheet()->isVisible());

    // Reopened with no window on screen: the same window, with its sheet state.
    delegate.applicationShouldHandleReopen();
    settle();
    EXPECT_EQ(delegate.controlWindow()->window(), window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(delegate.controlWindow()->panelState().vectorizeSource().has_value());
    ASSERT_NE(delegate.controlWindow()->view()->currentSheet(), nullptr);
    EXPECT_TRUE(delegate.controlWindow()->view()->currentSheet()->isVisible());
    EXPECT_EQ(delegate.controlWindow()->panelState().vectorizeSource()->id, icon.id);
}

TEST_F(AppDelegateTest, ReopeningWhileAWindowIsOnScreenChangesNothing)
{
    const ScopedEnvironment smoke("TESSELKO_SMOKE", nullptr);
    AppDelegate delegate(services());
    delegate.applicationDidFinishLaunching();
    QMainWindow *window = delegate.controlWindow()->window();
    window->close();
    // The settings window still counts as a window on screen, so reopening must leave the main
    // window hidden.
    delegate.showSettingsWindow();
    settle();

    delegate.applicationShouldHandleReopen();
    settle();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AppDelegateTest, ReopeningShowsTheMainWindowWhileOnlyTheStatusItemIsOnScreen)
{
    const ScopedEnvironment smoke("TESSELKO_SMOKE", nullptr);
    AppDelegate delegate(services());
    delegate.applicationDidFinishLaunching();
    QMainWindow *window = delegate.controlWindow()->window();
    window->close();
    // What a tray item's window looks like to Qt: a top-level the window manager does not manage.
    QWidget trayItem(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    trayItem.show();
    settle();
    ASSERT_TRUE(trayItem.isVisible());

    delegate.applicationShouldHandleReopen();
    settle();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppDelegateTest, QuittingRemovesTheStatusItem)
{
    const ScopedEnvironment smoke("TESSELKO_SMOKE", nullptr);
    AppDelegate delegate(services());
    delegate.applicationDidFinishLaunching();
    checkOne(delegate);
    ASSERT_TRUE(tray.shown);

    // Terminating must take the status item away.
    delegate.applicationWillTerminate();
    EXPECT_FALSE(tray.shown);
}

TEST_F(AppDelegateTest, TheTrayHostIsMadeForTheFirstRowAndKeptFromThenOn)
{
    const ScopedEnvironment smoke("TESSELKO_SMOKE", nullptr);
    int made = 0;
    test::RecordingTrayHost *host = nullptr;
    // The factory is called only when the first row is shown; the counter and pointer show when
    // and how often that happens.
    DeferredTrayHost deferred([&] {
        ++made;
        auto recording = std::make_unique<test::RecordingTrayHost>();
        host = recording.get();
        return recording;
    });
    AppDelegate::Services withDeferred = services();
    withDeferred.trayHost = &deferred;
    AppDelegate delegate(withDeferred);
    delegate.applicationDidFinishLaunching();
    settle();
    // Nothing is checked after launch, so no host has been made.
    EXPECT_EQ(made, 0);

    checkOne(delegate);
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(host->shown);
    // Unchecking hides the row and checking again shows it on the same host, which makes two rows
    // shown from one host.
    delegate.model().setChecked(false, delegate.model().candidates().constFirst().id);
    settle();
    EXPECT_FALSE(host->shown);
    delegate.model().setChecked(true, delegate.model().candidates().constFirst().id);
    settle();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(host->rowsShown, 2);

    delegate.applicationWillTerminate();
    EXPECT_FALSE(host->shown);
}

TEST_F(AppDelegateTest, TheMenuBarHoldsTheApplicationMenusAndHelpEntriesOpenTheirLinks)
{
    const ScopedEnvironment smoke("TESSELKO_SMOKE", nullptr);
    AppDelegate delegate(services());
    delegate.applicationDidFinishLaunching();
    QMenuBar *bar = delegate.controlWindow()->window()->menuBar();

    QStringList titles;
    for (QAction *item : bar->actions())
        titles.append(item->menu() ? item->menu()->title() : item->text());
    // The application menu comes first, titled with the app name, followed by four menus.
    EXPECT_EQ(titles, QStringList({"Nookly", "文件", "编辑", "显示", "帮助"}));

    QMenu *help = bar->actions().last()->menu();
    // Triggering the entries in this order must record their links in the same order.
    for (const char *title : {"Nookly 帮助", "产品主页", "Kalmora 官网", "联系支持…", "隐私政策"}) {
        QAction *entry = findAction(help, QString::fromUtf8(title));
        ASSERT_NE(entry, nullptr) << title;
        entry->trigger();
    }
    EXPECT_EQ(links.opened,
              QList<QUrl>({helpLinks::documentation(), helpLinks::productPage(), helpLinks::companyWebsite(),
                           helpLinks::supportMail(), helpLinks::privacyPolicy()}));
    // Support opens a mail address, while every web link uses https.
    EXPECT_EQ(helpLinks::supportMail().scheme(), QStringLiteral("mailto"));
    for (const QUrl &web : {helpLinks::documentation(), helpLinks::productPage(), helpLinks::companyWebsite(),
                            helpLinks::privacyPolicy(), helpLinks::tracerProject()})
        EXPECT_EQ(web.scheme(), QStringLiteral("https")) << web.toString().toStdString();

    // The application menu opens the settings window, a fixed 420 x 320.
    QMenu *app = bar->actions().first()->menu();
    findAction(app, QStringLiteral("设置…"))->trigger();
    settle();
    QWidget *settings = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("settingsWindow"))
            settings = w;
    }
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->size(), QSize(420, 320));
    EXPECT_FALSE(settings->isModal());

    // Asked again, the one window comes back.
    settings->close();
    findAction(app, QStringLiteral("设置…"))->trigger();
    settle();
    // The delegate hands back the window it already made.
    EXPECT_EQ(static_cast<QWidget *>(delegate.settingsWindow()), settings);
    EXPECT_TRUE(settings->isVisible());

    // Escape and Ctrl+W close it, as they close the About panel.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::ControlModifier | Qt::Key_W}) {
        for (const char *title : {"设置…", "关于 Nookly"}) {
            findAction(app, QString::fromUtf8(title))->trigger();
            settle();
            QWidget *window = QApplication::activeWindow();
            ASSERT_TRUE(window && (window == settings || window->objectName() == u"aboutPanel")) << title;
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
            settle();
            EXPECT_FALSE(window->isVisible()) << title << " " << QKeySequence(key).toString().toStdString();
        }
    }
}

} // namespace
} // namespace nookly
