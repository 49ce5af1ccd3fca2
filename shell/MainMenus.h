#pragma once

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace nookly {

class ToolbarCoordinator;

// The main window's menu bar. Linux has no application menu of its own, so a leading "Nookly"
// menu stands in for it and an empty "帮助" menu for the platform's Help menu; installMainMenu
// then places the File, Edit and View menus behind the first, and extendHelpMenu fills the Help
// menu.
namespace mainMenus {

struct ApplicationCommands {
    std::function<void()> showAbout;
    std::function<void()> showSettings;
    std::function<void()> quit;
};

struct HelpCommands {
    std::function<void()> openDocumentation;
    std::function<void()> openProductPage;
    std::function<void()> openCompanyWebsite;
    std::function<void()> contactSupport;
    std::function<void()> openPrivacyPolicy;
};

// The bar the window starts with: "Nookly" (About, Settings, Quit) and an empty "帮助".
void installApplicationMenus(QMenuBar &bar, const ApplicationCommands &commands);

// Replaces any File, Edit and View menus (titled in Chinese or English) with ours, placed right
// after the first remaining menu (or first when none is left). `makeRecentSessions` is called
// once, while the File menu is built, for the "恢复最近会话" submenu.
void installMainMenu(QMenuBar &bar, ToolbarCoordinator &target,
                     const std::function<QMenu *()> &makeRecentSessions);

QMenu *makeFileMenu(ToolbarCoordinator &target, QMenu *recentSessions, QWidget *parent);
QMenu *makeEditMenu(ToolbarCoordinator &target, QWidget *parent);
QMenu *makeViewMenu(ToolbarCoordinator &target, QWidget *parent);

// Appends the help entries to the first menu titled "帮助" or "Help", behind a separator when
// that menu already holds items; does nothing without such a menu.
void extendHelpMenu(QMenuBar &bar, const HelpCommands &commands);

} // namespace mainMenus
} // namespace nookly
