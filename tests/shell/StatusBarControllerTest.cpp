/*
 * Drives a StatusBarController against a fake tray host that records every call, so each test can
 * read the row, tooltip, menu factory and click handler the controller last handed over. Every
 * test starts from cleared preferences, a fresh model and a controller that is already observing.
 * Icons come from generated PNGs that are loaded through the model and waited for. Model
 * announcements are queued, so each step that changes the model calls settle before reading the
 * host. Menus are built by invoking the stored factory, and their actions are triggered directly.
 */
#include "shell/StatusBarController.h"
#include "library/NooklyModel.h"
#include "platform/ui/TrayHost.h"
#include "support/ModelLoading.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace nookly {
namespace {

using Kind = TrayRow::Piece::Kind;

// Records what the controller asks of the tray.
class FakeTrayHost : public TrayHost {
  public:
    // Each call counts as one drawing of the row. The factory and click handler are kept so a test
    // can build the menu or simulate a click later.
    void showRow(const TrayRow &shownRow, const QString &shownToolTip, MenuFactory factory,
                 std::function<void()> onActivate) override
    {
        ++rowsShown;
        shown = true;
        row = shownRow;
        toolTip = shownToolTip;
        makeMenu = std::move(factory);
        activated = std::move(onActivate);
    }
    void setToolTip(const QString &text) override { toolTip = text; }
    // Counts the hide and drops the tooltip; the last row, factory and click handler stay in
    // place.
    void hideAll() override
    {
        ++hides;
        shown = false;
        toolTip.clear();
    }

    int rowsShown = 0;
    int hides = 0;
    bool shown = false;
    TrayRow row;
    QString toolTip;
    MenuFactory makeMenu;
    std::function<void()> activated;
};

// Counts only the icon pieces and skips the bracket marks, so the number of icons drawn can be
// read whatever the bracket setting.
qsizetype iconPieces(const TrayRow &row)
{
    return std::count_if(row.pieces.cbegin(), row.pieces.cend(),
                         [](const TrayRow::Piece &piece) { return piece.kind == Kind::icon; });
}

// Texts of a menu's entries in order, separators as "-", a submenu as its title.
QStringList entries(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Returns the first action whose text matches exactly, or null when none does. A submenu is found
// by its title.
QAction *entry(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class StatusBarControllerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Cleared before the model is created, so the model starts from default settings and not
        // from ones an earlier test saved.
        test::clearPreferences();
        model = std::make_unique<NooklyModel>();
        // Both callbacks only count their calls. They stand in for showing the main window and the
        // about panel.
        controller = std::make_unique<StatusBarController>(
            *model, host, [this] { ++mainWindowShown; }, [this] { ++aboutShown; });
        // Started here, so every test sees the controller already reacting to model changes.
        controller->startObserving();
    }

    void TearDown() override
    {
        // The controller goes first because it was built on the model; destroying it also takes
        // the tray items away, as the last test checks.
        controller.reset();
        model.reset();
        test::clearPreferences();
    }

    // Adds `count` generated square PNGs named a, b, c, ...; all of them end up checked.
    void addIcons(int count)
    {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i) {
            // Names run a, b, c and so on from the letter code. The red channel steps by 20 per
            // file (0, 20, 40, ...), so every image has different content.
            const QString path = folder.filePath(QString(QChar(u'a' + i)) + QStringLiteral(".png"));
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(QColor(i * 20, 0, 0));
            image.save(path);
            urls.append(QUrl::fromLocalFile(path));
        }
        // Waits for the worker-thread load, then delivers the queued announcements, so the
        // controller's redraw has happened before the test reads the host.
        test::addAndWait(*model, urls);
        settle();
    }

    // Delivers the queued change announcements.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    std::unique_ptr<QMenu> menu()
    {
        // Fails the test when no row was ever shown, but still returns an empty menu so the caller
        // never invokes an empty function.
        EXPECT_TRUE(host.makeMenu);
        return host.makeMenu ? host.makeMenu() : std::make_unique<QMenu>();
    }

    void changeSettings(const std::function<void(PreviewSettings &)> &change)
    {
        // Copies the whole settings value, edits it and writes it back, then settles so the
        // controller has reacted before the test looks.
        PreviewSettings settings = model->settings();
        change(settings);
        model->setSettings(settings);
        settle();
    }

    // Holds the generated PNGs for the fixture's lifetime.
    QTemporaryDir folder;
    FakeTrayHost host;
    std::unique_ptr<NooklyModel> model;
    std::unique_ptr<StatusBarController> controller;
    int mainWindowShown = 0;
    int aboutShown = 0;
};

TEST_F(StatusBarControllerTest, ShowsTheCheckedIconsAndNothingWhenNoneIsChecked)
{
    EXPECT_EQ(host.rowsShown, 0);
    addIcons(3);
    ASSERT_TRUE(host.shown);
    // Adding three icons produces several announcements, and the controller turns them into a
    // single drawing.
    EXPECT_EQ(host.rowsShown, 1) << "a burst of announcements draws the image once";
    // The five pieces are the opening mark, three icons and the closing mark.
    ASSERT_EQ(host.row.pieces.size(), 5);
    EXPECT_EQ(host.row.pieces.front().kind, Kind::openingMark);
    EXPECT_EQ(host.row.pieces.back().kind, Kind::closingMark);
    EXPECT_TRUE(host.row.isTemplate);
    // The tooltip has one line per icon with its name and role: a is marked apart from b and c,
    // which carry their positions #2 and #3. A final line names the rendering mode.
    EXPECT_EQ(host.toolTip, QStringLiteral("a（当前预览）\nb（并排 #2）\nc（并排 #3）\n模板"));

    // With nothing checked there is no icon to show, so the controller hides instead of drawing an
    // empty row.
    for (const IconCandidate &candidate : model->candidates())
        model->setChecked(false, candidate.id);
    settle();
    EXPECT_FALSE(host.shown);

    // The same icon as before comes back as a new item with its image drawn.
    model->setChecked(true, model->candidates().front().id);
    settle();
    EXPECT_TRUE(host.shown);
    // Only one drawing is added, for the restored icon.
    EXPECT_EQ(host.rowsShown, 2);
    EXPECT_EQ(iconPieces(host.row), 1);
}

TEST_F(StatusBarControllerTest, ShowsAtMostMaxBarItemsIcons)
{
    addIcons(10);
    // Ten icons are checked, but the default limit caps the bar at eight.
    EXPECT_EQ(iconPieces(host.row), 8);
    // Eight newlines separate nine lines: eight icons and the mode line.
    EXPECT_EQ(host.toolTip.count(QLatin1Char('\n')), 8) << "eight icon lines and the mode";

    // A negative limit shows nothing and hides the items.
    changeSettings([](PreviewSettings &s) { s.maxBarItems = -1; });
    EXPECT_FALSE(host.shown);
    // The int64 maximum shows all ten icons.
    changeSettings([](PreviewSettings &s) { s.maxBarItems = std::numeric_limits<std::int64_t>::max(); });
    EXPECT_EQ(iconPieces(host.row), 10);
}

TEST_F(StatusBarControllerTest, DrawsAgainOnlyWhenTheSignatureChanges)
{
    addIcons(3);
    const QList<IconCandidate> candidates = model->candidates();

    // Each case names the change, applies it, and says whether it must cause exactly one new
    // drawing.
    struct Change {
        const char *what;
        std::function<void()> apply;
        bool redraws;
    };
    // The changes apply in sequence, each on top of the one before. A limit of 5 still covers all
    // three icons, so the row is unchanged, and focus only affects the tooltip. The limit of 2 at
    // the end shortens the row.
    const Change changes[] = {
        {"focus", [&] { model->focus(candidates[1].id); }, false},
        {"a count that still shows them all", [&] { changeSettings([](auto &s) { s.maxBarItems = 5; }); },
         false},
        {"an unchanged write", [&] { model->setSettings(model->settings()); }, false},
        {"point size", [&] { changeSettings([](auto &s) { s.pointSize = 18; }); }, true},
        {"template flag", [&] { changeSettings([](auto &s) { s.isTemplate = false; }); }, true},
        {"bracket flag", [&] { changeSettings([](auto &s) { s.showGroupBracket = false; }); }, true},
        {"order",
         [&] {
             model->setCandidates({candidates[2], candidates[1], candidates[0]});
         },
         true},
        {"a shorter list", [&] { changeSettings([](auto &s) { s.maxBarItems = 2; }); }, true},
    };
    for (const Change &change : changes) {
        // before is taken for each case, so every step's drawing count is measured on its own.
        const int before = host.rowsShown;
        change.apply();
        settle();
        EXPECT_EQ(host.rowsShown - before, change.redraws ? 1 : 0) << change.what;
    }
    EXPECT_FALSE(host.row.isTemplate);
    // With brackets off the row has no marks, only the two icons left by the limit of 2.
    EXPECT_EQ(host.row.pieces.size(), 2) << "brackets off, two icons";
    // The mode line follows the template flag, which is now off.
    EXPECT_TRUE(host.toolTip.endsWith(QStringLiteral("\n原色")));
    EXPECT_TRUE(host.toolTip.contains(QStringLiteral("b（当前预览）")));

    // Without a redraw the items shown still get the new tooltip.
    const int before = host.rowsShown;
    // Focusing c changes only the tooltip. The row keeps its drawing count, but the host still
    // receives the new text through setToolTip.
    model->focus(candidates[2].id);
    settle();
    EXPECT_EQ(host.rowsShown, before);
    // After the reorder and the limit of 2, the bar holds c then b.
    EXPECT_EQ(host.toolTip, QStringLiteral("c（当前预览）\nb（并排 #2）\n原色"));
}

TEST_F(StatusBarControllerTest, MenuShowsTheSettings)
{
    addIcons(2);
    const std::unique_ptr<QMenu> shown = menu();
    // The top level holds showing the window, the two toggles and the size submenu, clearing the
    // checks, then about and quit, with separators between the groups.
    EXPECT_EQ(entries(*shown), QStringList({"显示主窗口", "-", "模板图标", "分组括号", "图标尺寸", "-",
                                            "取消全选", "-", "关于 Nookly", "退出 Nookly"}));
    // Both toggles are on by default.
    EXPECT_TRUE(entry(*shown, "模板图标")->isChecked());
    EXPECT_TRUE(entry(*shown, "分组括号")->isChecked());
    EXPECT_EQ(entry(*shown, "退出 Nookly")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    const QMenu *sizes = entry(*shown, "图标尺寸")->menu();
    ASSERT_NE(sizes, nullptr);
    // The size submenu offers six fixed sizes.
    EXPECT_EQ(entries(*sizes), QStringList({"16 pt", "18 pt", "20 pt", "22 pt", "24 pt", "28 pt"}));

    // The check marks are read when the menu is built.
    struct SizeCase {
        double pointSize;
        const char *checked; // none when null
    };
    // A size is checked when the point size lies close enough to it. 21.6 is 0.4 from 22 and
    // checks it, 21.5 is 0.5 from 21 and from 22 and checks none, and 16.4 is 0.4 from 16 and
    // checks it.
    for (const SizeCase &c : {SizeCase{21.6, "22 pt"}, SizeCase{21.5, nullptr}, SizeCase{16.4, "16 pt"}}) {
        changeSettings([&](PreviewSettings &s) {
            s.pointSize = c.pointSize;
            s.isTemplate = false;
        });
        // A fresh menu is built each time, because the check marks are read only when a menu is
        // built.
        const std::unique_ptr<QMenu> rebuilt = menu();
        EXPECT_FALSE(entry(*rebuilt, "模板图标")->isChecked());
        QStringList checked;
        for (const QAction *action : entry(*rebuilt, "图标尺寸")->menu()->actions())
            if (action->isChecked())
                checked.append(action->text());
        EXPECT_EQ(checked, c.checked ? QStringList{c.checked} : QStringList{}) << c.pointSize;
    }

    // Without check marks there is nothing to clear.
    model->setSelectedIDs({});
    // The clearing entry is left out of the menu rather than shown disabled.
    EXPECT_FALSE(entries(*menu()).contains("取消全选"));
}

TEST_F(StatusBarControllerTest, MenuActionsChangeAndSaveTheSettings)
{
    addIcons(2);
    // Each trigger builds a new menu from the factory, so each one sees the settings as changed by
    // the trigger before it.
    entry(*menu(), "模板图标")->trigger();
    entry(*menu(), "分组括号")->trigger();
    entry(*entry(*menu(), "图标尺寸")->menu(), "18 pt")->trigger();
    settle();

    PreviewSettings expected;
    expected.isTemplate = false;
    expected.showGroupBracket = false;
    expected.pointSize = 18;
    EXPECT_EQ(model->settings(), expected);
    // A second, fresh model reads the same values back from the preferences.
    EXPECT_EQ(NooklyModel().settings(), expected) << "saved to the preferences";
    EXPECT_FALSE(host.row.isTemplate);
    // The image's logical height, its pixel height divided by the device pixel ratio, equals the
    // chosen point size.
    EXPECT_EQ(host.row.image.height() / host.row.image.devicePixelRatio(), 18);
}

TEST_F(StatusBarControllerTest, MenuAndClickReachTheWindowAndTheAbout)
{
    addIcons(1);
    // The click handler kept by the fake host stands in for a click on the item.
    host.activated();
    EXPECT_EQ(mainWindowShown, 1);
    entry(*menu(), "显示主窗口")->trigger();
    EXPECT_EQ(mainWindowShown, 2);
    entry(*menu(), "关于 Nookly")->trigger();
    EXPECT_EQ(aboutShown, 1);
}

TEST_F(StatusBarControllerTest, ClearingTheCheckMarksClearsTheFocusAndRemovesTheItem)
{
    addIcons(3);
    model->focus(model->candidates()[1].id);
    settle();
    entry(*menu(), "取消全选")->trigger();
    // Checks and focus are cleared in the model at once.
    EXPECT_TRUE(model->selectedIDs().isEmpty());
    EXPECT_FALSE(model->focusedID().has_value());
    // The host hides only when the posted announcement is delivered.
    EXPECT_TRUE(host.shown) << "removed on the next pass of the event loop";
    settle();
    EXPECT_FALSE(host.shown);
    // Only the checks are cleared; the icons stay in the library.
    EXPECT_EQ(model->candidates().size(), 3);
}

TEST_F(StatusBarControllerTest, QuitEndsTheEventLoop)
{
    addIcons(1);
    std::unique_ptr<QMenu> shown = menu();
    QAction *quit = entry(*shown, "退出 Nookly");
    ASSERT_NE(quit, nullptr);
    bool quitByMenu = false;
    // The trigger is posted so it runs inside exec, where there is a running loop for quit to end.
    // The action is the timer's context.
    QTimer::singleShot(0, quit, [&] {
        quitByMenu = true;
        quit->trigger();
    });
    // A deadline only, so a menu that fails to quit ends the loop instead of hanging.
    QTimer deadline;
    deadline.setSingleShot(true);
    // Exit code 1 marks the deadline, so exec returning 0 shows that the menu quit the loop.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(quitByMenu);
}

TEST_F(StatusBarControllerTest, DestroyingTheControllerTakesTheItemsAway)
{
    addIcons(1);
    // Only the controller is destroyed; the model stays alive.
    controller.reset();
    EXPECT_FALSE(host.shown);
}

} // namespace
} // namespace nookly
