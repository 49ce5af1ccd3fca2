/*
 * Builds the menu bar's menus. The application menu and an empty help menu are wired to
 * caller-supplied callbacks. The File, Edit and View menus mostly reuse the toolbar coordinator's
 * actions. installMainMenu drops any File, Edit or View menu already on the bar and inserts fresh
 * ones after the bar's first entry, so an application menu installed earlier stays first. The Edit
 * menu's standard items act on whichever widget has keyboard focus and are re-enabled on each
 * focus change and each time the menu opens.
 */
#include "app/ui/MainMenus.h"

#include "app/ui/ToolbarCoordinator.h"
#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace nookly::mainMenus {

namespace {

using Command = ToolbarCoordinator::Command;

// Returns the first top-level menu whose title exactly matches one of the given titles, or null
// when none does.
QMenu *findMenu(QMenuBar &bar, const QStringList &titles)
{
    for (QAction *item : bar.actions()) {
        if (item->menu() && titles.contains(item->menu()->title()))
            return item->menu();
    }
    return nullptr;
}

// The standard editing items act on the widget with the keyboard focus, as far as it offers the
// slot; they are enabled only while it does, so their shortcuts otherwise reach the widget.
struct EditItem {
    // Passed through text(); a null title marks a separator.
    const char *title;
    QKeySequence shortcut;
    const char *slot; // nullptr: a Delete key press
};

// True when some widget has focus and, for a slot item, its meta-object declares that normalised
// signature; the Delete item, having no slot, is enabled whenever anything has focus.
bool focusHandles(const char *slot)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (!slot)
        return true;
    return focus->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot).constData()) >= 0;
}

void sendToFocus(const char *slot)
{
    // Held as a QPointer because handling the press may destroy the widget before the release is
    // sent.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (!slot) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        if (focus)
            QApplication::sendEvent(focus, &release);
        return;
    }
    QByteArray name(slot);
    // invokeMethod takes the bare name, so "copy()" becomes "copy" and the slot is called with no
    // arguments.
    name.truncate(name.indexOf('('));
    QMetaObject::invokeMethod(focus, name.constData());
}

} // namespace

void installApplicationMenus(QMenuBar &bar, const ApplicationCommands &commands)
{
    QMenu *app = bar.addMenu(QStringLiteral("Nookly"));
    app->setObjectName(QStringLiteral("applicationMenu"));
    QAction *about = app->addAction(text("关于 Nookly"));
    // Each callback is copied into its lambda, so `commands` need not outlive this call.
    QObject::connect(about, &QAction::triggered, app, [f = commands.showAbout] { f(); });
    app->addSeparator();
    QAction *settings = app->addAction(text("设置…"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Roles let platforms that keep their own application menu move these items there.
    settings->setMenuRole(QAction::PreferencesRole);
    QObject::connect(settings, &QAction::triggered, app, [f = commands.showSettings] { f(); });
    app->addSeparator();
    QAction *quit = app->addAction(text("退出 Nookly"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, app, [f = commands.quit] { f(); });

    // Left empty here; extendHelpMenu fills it.
    bar.addMenu(text("帮助"))->setObjectName(QStringLiteral("helpMenu"));
}

void installMainMenu(QMenuBar &bar, ToolbarCoordinator &target,
                     const std::function<QMenu *()> &makeRecentSessions)
{
    // Titles in both languages, so menus already on the bar are replaced instead of duplicated.
    const QStringList replaced = {QStringLiteral("文件"), QStringLiteral("File"), QStringLiteral("编辑"),
                                  QStringLiteral("Edit"), QStringLiteral("显示"), QStringLiteral("View")};
    const QList<QAction *> items = bar.actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        QMenu *menu = (*it)->menu();
        if (!menu || !replaced.contains(menu->title()))
            continue;
        bar.removeAction(*it);
        // Only menus owned by the bar are deleted, and deletion is deferred to the event loop.
        if (menu->parent() == &bar)
            menu->deleteLater();
    }

    // With [app, help] on the bar, base is 1 and File, Edit, View go before help at indexes 1, 2
    // and 3. On an empty bar value() yields null, so insertMenu appends all three.
    const int base = bar.actions().isEmpty() ? 0 : 1;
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
    // A null submenu leaves the recent-sessions entry out.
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
    // Delete has no shortcut and no slot, so its action sends a Delete key press to the focus
    // widget.
    const EditItem items[] = {
        {"撤销", QKeySequence(Qt::CTRL | Qt::Key_Z), "undo()"},
        {"重做", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redo()"},
        {nullptr, {}, nullptr},
        {"剪切", QKeySequence(Qt::CTRL | Qt::Key_X), "cut()"},
        {"拷贝", QKeySequence(Qt::CTRL | Qt::Key_C), "copy()"},
        {"粘贴", QKeySequence(Qt::CTRL | Qt::Key_V), "paste()"},
        {"删除", {}, nullptr},
        {nullptr, {}, nullptr},
        {"全选", QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll()"},
    };
    QList<std::pair<QAction *, const char *>> standard;
    for (const EditItem &item : items) {
        if (!item.title) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(text(item.title));
        action->setShortcut(item.shortcut);
        QObject::connect(action, &QAction::triggered, menu, [slot = item.slot] { sendToFocus(slot); });
        standard.append({action, item.slot});
    }
    // The list is captured by value, so the lambda stays valid after this function returns; menu
    // is the context of both connections, which end when it is destroyed.
    const auto update = [standard] {
        for (const auto &[action, slot] : standard)
            action->setEnabled(focusHandles(slot));
    };
    // Sets the initial enabled state before any focus change or menu opening.
    update();
    QObject::connect(menu, &QMenu::aboutToShow, menu, update);
    QObject::connect(qApp, &QApplication::focusChanged, menu, update);

    // The coordinator's actions are not in `standard`, so update never changes their enabled
    // state.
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
    // Adds the separator only after existing items, so the menu never starts with one.
    if (!help->actions().isEmpty())
        help->addSeparator();
    // Copies each callback into its connection, so `commands` need not outlive this call.
    const auto add = [help](const char *title, const std::function<void()> &f) {
        QObject::connect(help->addAction(text(title)), &QAction::triggered, help, [f] { f(); });
    };
    add("Nookly 帮助", commands.openDocumentation);
    add("产品主页", commands.openProductPage);
    add("Kalmora 官网", commands.openCompanyWebsite);
    help->addSeparator();
    add("联系支持…", commands.contactSupport);
    add("隐私政策", commands.openPrivacyPolicy);
}

} // namespace nookly::mainMenus
