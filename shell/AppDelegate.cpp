#include "shell/AppDelegate.h"

#include "library/NooklyModel.h"
#include "platform/LinkOpener.h"
#include "platform/ScreenDrawings.h"
#include "platform/Text.h"
#include "platform/ui/WindowFront.h"
#include "shell/AboutPanel.h"
#include "shell/ControlWindowController.h"
#include "shell/ControlWindowView.h"
#include "shell/HelpLinks.h"
#include "shell/MainMenus.h"
#include "shell/RecentSessionsMenu.h"
#include "shell/StatusBarController.h"
#include "views/SettingsView.h"
#include "widgets/AppIcon.h"
#include "widgets/WindowKeys.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace nookly {

namespace {

// A window of the application the user sees as one: menus, tool tips and the tray items'
// windows (which the window manager does not manage) do not count, so the main window comes back
// while the status item is up.
bool onScreen(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog) ||
        window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    return window->isVisible() && !window->isMinimized() && window->windowHandle() &&
           window->windowHandle()->isExposed();
}
} // namespace

AppDelegate::AppDelegate(Services services, QObject *parent)
    : QObject(parent), services_(std::move(services)),
      model_(std::make_unique<NooklyModel>(services_.openPanel))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // The status item first, so that it follows every later change of the library. Its
    // callbacks reach the delegate only while it exists.
    QPointer<AppDelegate> self(this);
    statusBar_ = std::make_unique<StatusBarController>(
        *model_, *services_.trayHost,
        [self] {
            if (self)
                self->presentControlWindow();
        },
        [self] {
            if (self)
                self->showAboutPanel();
        });
    statusBar_->startObserving();

    // Vector icons are drawn off the window's thread; the windows paint again once they are.
    QObject::connect(&ScreenDrawings::shared(), &ScreenDrawings::arrived, this, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->update();
        }
    });

    // The main window, with the bar the platform would give it: the application menu and an
    // empty Help menu.
    controlWindow_ = std::make_unique<ControlWindowController>(
        *model_, ControlWindowView::Services{services_.openPanel, services_.savePanel, services_.alerts,
                                             services_.reveal});
    QMenuBar *bar = controlWindow_->window()->menuBar();
    mainMenus::installApplicationMenus(*bar, {
                                                 [this] { showAboutPanel(); },
                                                 [this] { showSettingsWindow(); },
                                                 [] { QApplication::quit(); },
                                             });

    presentControlWindow();

    // File, Edit and View, after the window is up.
    mainMenus::installMainMenu(*bar, controlWindow_->commandCoordinator(), [this] {
        recentSessionsMenu_ = std::make_unique<RecentSessionsMenu>(model_.get());
        return recentSessionsMenu_->submenu();
    });

    mainMenus::extendHelpMenu(*bar, {
                                        [this] { openDocumentation(); },
                                        [this] { openProductPage(); },
                                        [this] { openCompanyWebsite(); },
                                        [this] { contactSupport(); },
                                        [this] { openPrivacyPolicy(); },
                                    });

    // The self-test switch: its value is not read, an empty value counts.
    if (qEnvironmentVariableIsSet("TESSELKO_SMOKE"))
        runSelfTest();
}

void AppDelegate::applicationShouldHandleReopen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), onScreen))
        return;
    presentControlWindow();
}

void AppDelegate::applicationWillTerminate()
{
    if (statusBar_)
        statusBar_->removeStatusItem();
}

void AppDelegate::presentControlWindow()
{
    if (controlWindow_)
        controlWindow_->showWindow();
}

void AppDelegate::showAboutPanel()
{
    // One panel, kept once made: asking again brings the same panel forward.
    if (!aboutPanel_)
        aboutPanel_ = std::make_unique<AboutPanel>(*services_.links);
    aboutPanel_->show();
    bringToFront(aboutPanel_.get());
}

void AppDelegate::showSettingsWindow()
{
    // Not modal, one at a time: asking again raises the window already open.
    if (!settingsWindow_) {
        settingsWindow_ = std::make_unique<SettingsView>(*model_);
        settingsWindow_->setWindowFlag(Qt::Window);
        settingsWindow_->setObjectName(QStringLiteral("settingsWindow"));
        settingsWindow_->setWindowTitle(text("设置"));
        settingsWindow_->setWindowIcon(appIcon());
        closeOnEscapeAndCloseKey(settingsWindow_.get());
        // First shown over the middle of the main window, where the user is looking.
        const QWidget *main = controlWindow_ ? controlWindow_->window() : nullptr;
        const QRect around = main && main->isVisible() ? main->frameGeometry()
                             : QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect();
        if (around.isValid())
            settingsWindow_->move(around.center() - settingsWindow_->rect().center());
    }
    settingsWindow_->show();
    bringToFront(settingsWindow_.get());
}

void AppDelegate::openDocumentation()
{
    services_.links->open(helpLinks::documentation());
}

void AppDelegate::openProductPage()
{
    services_.links->open(helpLinks::productPage());
}

void AppDelegate::openCompanyWebsite()
{
    services_.links->open(helpLinks::companyWebsite());
}

void AppDelegate::contactSupport()
{
    services_.links->open(helpLinks::supportMail());
}

void AppDelegate::openPrivacyPolicy()
{
    services_.links->open(helpLinks::privacyPolicy());
}

void AppDelegate::runSelfTest()
{
    // The self-test itself is built with its own issue; this is where the launch runs it.
    if (services_.runSelfTest)
        services_.runSelfTest(*model_);
}

} // namespace nookly
