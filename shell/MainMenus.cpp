/*
 * Builds the main window's menu bar. An application menu and an empty Help menu come first. File,
 * Edit and View menus are then slotted in after the first menu, and the help entries are appended
 * last. The File and View menus, and the lower part of the Edit menu, show actions owned by the
 * ToolbarCoordinator, so their state and shortcuts come from there. The standard Edit items are
 * made here and tied to an EditTarget that follows the keyboard focus.
 */
#include "shell/MainMenus.h"

#include "platform/Text.h"
#include "shell/EditTarget.h"
#include "shell/ToolbarCoordinator.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace nookly::mainMenus {

namespace {

using Command = ToolbarCoordinator::Command;

QMenu *findMenu(QMenuBar &bar, const QStringList &titles)
{
    // Returns the first menu whose title exactly matches any of the entries, or null.
    for (QAction *item : bar.actions()) {
        if (item->menu() && titles.contains(item->menu()->title()))
            return item->menu();
    }
    return nullptr;
}

} // namespace

void installApplicationMenus(QMenuBar &bar, const ApplicationCommands &commands)
{
    QMenu *app = bar.addMenu(QStringLiteral("Nookly"));
    app->setObjectName(QStringLiteral("applicationMenu"));
    QAction *about = app->addAction(text("关于 Nookly"));
    // The std::function is copied into the lambda, so the commands struct need not outlive this
    // call.
    QObject::connect(about, &QAction::triggered, app, [f = commands.showAbout] { f(); });
    app->addSeparator();
    QAction *settings = app->addAction(text("设置…"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    QObject::connect(settings, &QAction::triggered, app, [f = commands.showSettings] { f(); });
    app->addSeparator();
    QAction *quit = app->addAction(text("退出 Nookly"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, app, [f = commands.quit] { f(); });

    // Only an object name is set here; extendHelpMenu finds this menu again by its title.
    bar.addMenu(text("帮助"))->setObjectName(QStringLiteral("helpMenu"));
}

void installMainMenu(QMenuBar &bar, ToolbarCoordinator &target,
                     const std::function<QMenu *()> &makeRecentSessions)
{
    const QStringList replaced = {QStringLiteral("文件"), QStringLiteral("File"), QStringLiteral("编辑"),
                                  QStringLiteral("Edit"), QStringLiteral("显示"), QStringLiteral("View")};
    const QList<QAction *> items = bar.actions();
    // items is a copy of the bar's list, so removing actions from the bar does not disturb the
    // loop.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        QMenu *menu = (*it)->menu();
        if (!menu || !replaced.contains(menu->title()))
            continue;
        bar.removeAction(*it);
        // Only menus the bar owns are deleted, and later rather than at once; a menu with another
        // parent is only taken off the bar.
        if (menu->parent() == &bar)
            menu->deleteLater();
    }

    // Example: with [Nookly, Help] left, base is 1. File goes before index 1 (Help), then Edit
    // before index 2 (Help again), and View the same way, giving [Nookly, File, Edit, View, Help].
    // On an empty bar, value returns null and each menu is appended.
    const int base = bar.actions().isEmpty() ? 0 : 1;
    // An empty makeRecentSessions yields no submenu, and the File menu is then built without one.
    QMenu *menus[] = {makeFileMenu(target, makeRecentSessions ? makeRecentSessions() : nullptr, &bar),
                      makeEditMenu(target, &bar), makeViewMenu(target, &bar)};
    for (int i = 0; i < 3; ++i)
        bar.insertMenu(bar.actions().value(base + i, nullptr), menus[i]);
}

QMenu *makeFileMenu(ToolbarCoordinator &target, QMenu *recentSessions, QWidget *parent)
{
    auto *menu = new QMenu(text("文件"), parent);
    menu->setObjectName(QStringLiteral("fileMenu"));
    menu->setToolTipsVisible(true);
    menu->addAction(target.action(Command::addFiles));
    menu->addAction(target.action(Command::addFolder));
    menu->addSeparator();
    if (recentSessions)
        menu->addMenu(recentSessions);
    menu->addAction(target.action(Command::showProjects));
    menu->addSeparator();
    menu->addAction(target.action(Command::exportFocused));
    menu->addAction(target.action(Command::showBatch));
    menu->addSeparator();
    menu->addAction(target.action(Command::clearAll));
    return menu;
}

QMenu *makeEditMenu(ToolbarCoordinator &target, QWidget *parent)
{
    auto *menu = new QMenu(text("编辑"), parent);
    menu->setObjectName(QStringLiteral("editMenu"));
    // The standard items act on the widget with the keyboard focus and are enabled only while
    // it can do what they say, so their shortcuts otherwise reach the widget itself.
    using Edit = EditTarget::Command;
    const struct {
        const char *title;
        QKeySequence shortcut;
        std::optional<Edit> command; // none: a separator
    } items[] = {
        {NOOKLY_TEXT_NOOP("撤销"), QKeySequence(Qt::CTRL | Qt::Key_Z), Edit::undo},
        {NOOKLY_TEXT_NOOP("重做"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Edit::redo},
        {nullptr, {}, std::nullopt},
        {NOOKLY_TEXT_NOOP("剪切"), QKeySequence(Qt::CTRL | Qt::Key_X), Edit::cut},
        {NOOKLY_TEXT_NOOP("拷贝"), QKeySequence(Qt::CTRL | Qt::Key_C), Edit::copy},
        {NOOKLY_TEXT_NOOP("粘贴"), QKeySequence(Qt::CTRL | Qt::Key_V), Edit::paste},
        {NOOKLY_TEXT_NOOP("删除"), {}, Edit::erase},
        {nullptr, {}, std::nullopt},
        {NOOKLY_TEXT_NOOP("全选"), QKeySequence(Qt::CTRL | Qt::Key_A), Edit::selectAll},
    };
    // Parented to the menu, so the focus tracker is deleted together with it.
    auto *focus = new EditTarget(menu);
    QList<std::pair<QAction *, Edit>> standard;
    for (const auto &item : items) {
        if (!item.command) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(text(item.title));
        action->setShortcut(item.shortcut);
        QObject::connect(action, &QAction::triggered, focus,
                         [focus, command = *item.command] { focus->perform(command); });
        standard.append({action, *item.command});
    }
    // The action list is captured by copy, so update stays usable after this function returns.
    const auto update = [standard, focus] {
        for (const auto &[action, command] : standard)
            action->setEnabled(focus->canPerform(command));
    };
    // Run once now, so the shortcuts have the right enabled state before the menu is first opened.
    update();
    QObject::connect(menu, &QMenu::aboutToShow, menu, update);
    // The state is also refreshed whenever the focus target changes, so a shortcut pressed without
    // opening the menu sees the current widget. A new selection inside the same widget is picked
    // up only at the next of these refreshes.
    QObject::connect(focus, &EditTarget::widgetChanged, menu, update);

    menu->addAction(target.action(Command::selectNoneCandidates));
    menu->addAction(target.action(Command::selectInvertCandidates));
    return menu;
}

QMenu *makeViewMenu(ToolbarCoordinator &target, QWidget *parent)
{
    auto *menu = new QMenu(text("显示"), parent);
    menu->setObjectName(QStringLiteral("viewMenu"));
    QMenu *sort = menu->addMenu(text("排序方式"));
    sort->addAction(target.action(Command::sortNameAsc));
    sort->addAction(target.action(Command::sortNameDesc));
    sort->addSeparator();
    sort->addAction(target.action(Command::reverseOrder));
    return menu;
}

void extendHelpMenu(QMenuBar &bar, const HelpCommands &commands)
{
    QMenu *help = findMenu(bar, {QStringLiteral("帮助"), QStringLiteral("Help")});
    if (!help)
        return;
    // The separator is added only when the menu already holds items, so a freshly installed empty
    // Help menu starts with the documentation entry.
    if (!help->actions().isEmpty())
        help->addSeparator();
    const auto add = [help](const char *title, const std::function<void()> &f) {
        QObject::connect(help->addAction(text(title)), &QAction::triggered, help, [f] { f(); });
    };
    add(NOOKLY_TEXT_NOOP("Nookly 帮助"), commands.openDocumentation);
    add(NOOKLY_TEXT_NOOP("产品主页"), commands.openProductPage);
    add(NOOKLY_TEXT_NOOP("Kalmora 官网"), commands.openCompanyWebsite);
    help->addSeparator();
    add(NOOKLY_TEXT_NOOP("联系支持…"), commands.contactSupport);
    add(NOOKLY_TEXT_NOOP("隐私政策"), commands.openPrivacyPolicy);
}

} // namespace nookly::mainMenus
