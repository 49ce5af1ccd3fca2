/*
 * Checks the menus that mainMenus builds into a QMenuBar over a ToolbarCoordinator, the help
 * entries it appends, the recent-sessions submenu, and how edit items act on whichever widget has
 * focus. Menus are read back as titles and entry texts, with separators shown as "-", so expected
 * lists read as the user sees them. SetUp empties the session history, because the recent-sessions
 * menu is built from it. The edit-menu test needs a shown, active window, since the items follow
 * the application's focus widget.
 */
#include "shell/MainMenus.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "shell/RecentSessionsMenu.h"
#include "shell/ShellFakes.h"
#include "shell/ToolbarCoordinator.h"
#include "support/ModelLoading.h"
#include "widgets/SessionTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace nookly {
namespace {

// An item that opens a menu is named by the menu's title, and any other item by its own text.
QStringList titles(const QMenuBar &bar)
{
    QStringList result;
    for (QAction *item : bar.actions())
        result.append(item->menu() ? item->menu()->title() : item->text());
    return result;
}

// Texts of a menu's entries, separators as "-".
QStringList entries(const QMenu &menu)
{
    QStringList result;
    for (QAction *action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

class MainMenusTest : public ::testing::Test {
  protected:
    void SetUp() override { saveSessions({}); }

    NooklyModel model;
    ControlPanelState panelState;
    test::ScriptedAlerts alerts;
    ToolbarCoordinator coordinator{model, panelState, alerts};
};

TEST_F(MainMenusTest, OurMenusReplaceTheStandardOnesAfterTheFirstMenu)
{
    // The first menu is always kept. File, Edit and View are replaced in place by this program's
    // menus, titles already in the program's language stay as they are, and trailing Window and
    // Help are kept. A bar with no menus, or with only the first, gains the three menus at the
    // end.
    const struct {
        QStringList before;
        QStringList after;
    } cases[] = {
        {{"Nookly", "File", "Edit", "View", "Window", "Help"},
         {"Nookly", "文件", "编辑", "显示", "Window", "Help"}},
        {{"Nookly", "文件", "编辑", "显示", "窗口", "帮助"},
         {"Nookly", "文件", "编辑", "显示", "窗口", "帮助"}},
        {{"Nookly"}, {"Nookly", "文件", "编辑", "显示"}},
        {{}, {"文件", "编辑", "显示"}},
    };
    for (const auto &c : cases) {
        QMenuBar bar;
        QList<QPointer<QMenu>> standard;
        for (const QString &title : c.before)
            standard.append(bar.addMenu(title));

        // The factory returns nullptr, so no recent-sessions submenu is supplied. The bar's titles
        // do not depend on it.
        mainMenus::installMainMenu(bar, coordinator, [] { return nullptr; });
        // Flushing deferred deletions lets a replaced menu actually be destroyed, so its QPointer
        // is null before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(titles(bar), c.after) << c.before.join(',').toStdString();
        // The replaced menus are gone, not merely hidden.
        for (const QPointer<QMenu> &menu : standard) {
            // A menu that survived must still be on the bar, not just detached from it.
            if (!menu.isNull()) {
                EXPECT_TRUE(bar.actions().contains(menu->menuAction())) << menu->title().toStdString();
            }
        }
    }
}

TEST_F(MainMenusTest, MenusHoldTheirItemsInOrder)
{
    QMenuBar bar;
    RecentSessionsMenu recent(&model);
    // The lambda hands over the recent-sessions submenu.
    mainMenus::installMainMenu(bar, coordinator, [&] { return recent.submenu(); });
    const QList<QAction *> menus = bar.actions();
    // The bar holds exactly three menus: file, edit and view.
    ASSERT_EQ(menus.size(), 3);

    EXPECT_EQ(entries(*menus.at(0)->menu()),
              QStringList({"添加文件…", "添加文件夹…", "-", "恢复最近会话", "会话历史…", "-", "导出当前项…",
                           "导出所选图标…", "-", "移除所有图标…"}));
    EXPECT_EQ(entries(*menus.at(1)->menu()), QStringList({"撤销", "重做", "-", "剪切", "拷贝", "粘贴", "删除",
                                                          "-", "全选", "取消全选", "反选"}));
    QMenu *view = menus.at(2)->menu();
    // The view menu holds only the sorting submenu, whose own entries are checked next.
    ASSERT_EQ(entries(*view), QStringList({"排序方式"}));
    EXPECT_EQ(entries(*view->actions().first()->menu()),
              QStringList({"按名称升序", "按名称降序", "-", "反转顺序"}));
}

TEST_F(MainMenusTest, ItemsCarryTheirShortcutsAndTheClearItemItsToolTip)
{
    QMenuBar bar;
    mainMenus::installMainMenu(bar, coordinator, [] { return nullptr; });
    QMap<QString, QKeySequence> shortcuts;
    QString clearToolTip;
    // Recurses into submenus and records each leaf item's shortcut under its text. Entries that
    // expect an empty QKeySequence mean no shortcut, and the map comparison fails on an extra item
    // as well as a missing one.
    const std::function<void(QMenu *)> collect = [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->menu())
                collect(action->menu());
            else if (!action->isSeparator())
                shortcuts.insert(action->text(), action->shortcut());
            // The clear-all item's tooltip is captured while walking, since it is found by its
            // text.
            if (action->text() == QStringLiteral("移除所有图标…"))
                clearToolTip = action->toolTip();
        }
    };
    for (QAction *item : bar.actions())
        collect(item->menu());

    const QMap<QString, QKeySequence> expected = {
        {"添加文件…", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"添加文件夹…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"会话历史…", {}},
        {"导出当前项…", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"导出所选图标…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"移除所有图标…", {}},
        {"撤销", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"重做", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"剪切", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"拷贝", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"粘贴", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"删除", {}},
        {"全选", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"取消全选", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {"反选", {}},
        {"按名称升序", {}},
        {"按名称降序", {}},
        {"反转顺序", {}},
    };
    EXPECT_EQ(shortcuts, expected);
    EXPECT_EQ(clearToolTip, QStringLiteral("移除所有已载入图标（不删除磁盘文件）"));
}

TEST_F(MainMenusTest, HelpEntriesFollowASeparatorOnlyWhenTheMenuHasItems)
{
    // The entries added to a help menu: two groups split by one separator.
    const QStringList entriesAdded = {"Nookly 帮助", "产品主页",  "Kalmora 官网",
                                      "-",           "联系支持…", "隐私政策"};
    {
        QMenuBar bar;
        QMenu *help = bar.addMenu(QStringLiteral("帮助"));
        // A lone help menu with no items gets the entries with no leading separator. The second
        // argument is passed empty in all three blocks.
        mainMenus::extendHelpMenu(bar, {});
        EXPECT_EQ(entries(*help), entriesAdded);
    }
    {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("Nookly"));
        QMenu *help = bar.addMenu(QStringLiteral("Help"));
        help->addAction(QStringLiteral("Search"));
        mainMenus::extendHelpMenu(bar, {});
        // A help menu that already has an item gets a separator before the added entries.
        EXPECT_EQ(entries(*help), QStringList({"Search", "-"}) + entriesAdded);
    }
    {
        QMenuBar bar;
        QMenu *other = bar.addMenu(QStringLiteral("Nookly"));
        mainMenus::extendHelpMenu(bar, {});
        // With no help menu on the bar, nothing is added anywhere, not even to the first menu.
        EXPECT_TRUE(other->actions().isEmpty());
    }
}

TEST_F(MainMenusTest, RecentSessionsFollowTheHistoryAndRestoreWhatIsLeft)
{
    RecentSessionsMenu recent(&model);
    // An empty history gives a single placeholder entry, which is disabled.
    EXPECT_EQ(entries(*recent.submenu()), QStringList({"（暂无）"}));
    EXPECT_FALSE(recent.submenu()->actions().first()->isEnabled());

    QTemporaryDir dir;
    QStringList files;
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        files.append(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(image.save(files.last(), "PNG"));
    }
    // Three real PNGs are recorded as one session, dated now.
    const SessionRecord record{QUuid::createUuid(), files, QDateTime::currentDateTime()};
    addSessionRecord(record);

    // Rebuilt when it is about to show.
    Q_EMIT recent.submenu()->aboutToShow();
    ASSERT_EQ(recent.submenu()->actions().size(), 1);
    QAction *item = recent.submenu()->actions().first();
    // Dated as the history sheet dates it.
    EXPECT_EQ(item->text(), sessionDateText(loadSessions().first().updatedAt) + QStringLiteral(" · 3 图"));

    // One of the files vanished meanwhile: the others come back, silently.
    ASSERT_TRUE(QFile::remove(files.at(1)));
    item->trigger();
    ASSERT_TRUE(test::waitForLoading(model));
    QStringList restored;
    for (const IconCandidate &c : model.candidates())
        restored.append(c.displayName);
    // The removed middle file is skipped without an alert, leaving a and c in their recorded
    // order.
    EXPECT_EQ(restored, QStringList({"a", "c"}));
    EXPECT_EQ(loadSessions().size(), 1); // restoring records no new session

    // A record deleted after the menu was built restores nothing.
    model.removeAll();
    deleteSession(record.id);
    item->trigger();
    ASSERT_TRUE(test::waitForLoading(model));
    EXPECT_TRUE(model.candidates().isEmpty());
}

TEST_F(MainMenusTest, RecentSessionsListTheEightKeptNewestFirst)
{
    RecentSessionsMenu recent(&model);
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    // The n-th load holds n files, so its item's title ends in its number.
    for (int n = 1; n <= 9; ++n) {
        QStringList files;
        for (int i = 0; i < n; ++i)
            files.append(QStringLiteral("/icons/%1.png").arg(i));
        // Records are dated a minute apart starting a day ago, so the ninth, with nine files, is
        // the newest.
        addSessionRecord({QUuid::createUuid(), files, start.addSecs(60 * n)});
    }

    Q_EMIT recent.submenu()->aboutToShow();
    QStringList counts;
    for (const QString &title : entries(*recent.submenu()))
        counts.append(title.section(QStringLiteral(" · "), 1));
    // Nine records give eight items, newest first. The oldest record, with one file, is left out.
    EXPECT_EQ(counts, QStringList({"9 图", "8 图", "7 图", "6 图", "5 图", "4 图", "3 图", "2 图"}));
}

TEST_F(MainMenusTest, StandardEditItemsActOnTheFocusedWidgetWhenItCanDoWhatTheySay)
{
    QMainWindow window;
    auto *content = new QWidget;
    auto *field = new QLineEdit(QStringLiteral("hello"), content);
    auto *button = new QPushButton(QStringLiteral("button"), content);
    button->move(0, 40);
    window.setCentralWidget(content);
    QMenu *edit = mainMenus::makeEditMenu(coordinator, window.menuBar());
    window.menuBar()->addMenu(edit);
    window.show();
    // The window must be active for focusWidget() to report the field, which the edit items then
    // act on.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Finds an edit item by its exact text and records a test failure when no item matches.
    const auto item = [&](const char *title) {
        for (QAction *action : edit->actions())
            if (action->text() == QString::fromUtf8(title))
                return action;
        ADD_FAILURE() << title;
        return static_cast<QAction *>(nullptr);
    };
    // The enabled items as the menu shows them when it opens.
    const auto enabled = [&] {
        // Emitting aboutToShow makes the menu refresh its enabled states, as it does when the menu
        // opens.
        Q_EMIT edit->aboutToShow();
        QStringList result;
        for (const char *title : {"撤销", "重做", "剪切", "拷贝", "删除", "全选"})
            if (item(title)->isEnabled())
                result.append(QString::fromUtf8(title));
        return result;
    };

    // With the cursor in a fresh field only select-all is enabled: there is nothing to undo and
    // nothing selected.
    EXPECT_EQ(enabled(), QStringList({"全选"})) << "nothing to undo, nothing selected";
    item("全选")->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
    EXPECT_EQ(enabled(), QStringList({"剪切", "拷贝", "删除", "全选"}));

    // The menu bar taking the keyboard focus (F10, Alt) is no target: the items stay on the
    // field, which drops its selection meanwhile.
    window.menuBar()->setFocus(Qt::MenuBarFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window.menuBar());
    EXPECT_EQ(enabled(), QStringList({"全选"}));
    // Select-all triggered while the menu bar has focus still acts on the field. That is why the
    // field, once refocused, shows a selection again.
    item("全选")->trigger();
    field->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(enabled(), QStringList({"剪切", "拷贝", "删除", "全选"}));

    // Deleting the whole selection empties the field. Undo is then the only enabled item, and
    // select-all turns off for the empty text.
    item("删除")->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(enabled(), QStringList({"撤销"}));
    item("撤销")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
    EXPECT_TRUE(enabled().contains(QStringLiteral("重做")));

    field->setReadOnly(true);
    // With the field read-only, cut and delete stay off even with a selection.
    field->selectAll();
    EXPECT_EQ(enabled(), QStringList({"拷贝", "全选"})) << "a read-only field only copies";

    // A widget that edits nothing offers nothing to delete.
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(enabled(), QStringList());
}

} // namespace
} // namespace nookly
