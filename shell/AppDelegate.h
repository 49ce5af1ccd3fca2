#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace nookly {

class AboutPanel;
class Alerts;
class ControlWindowController;
class FileReveal;
class LinkOpener;
class NooklyModel;
class OpenPanel;
class RecentSessionsMenu;
class SettingsView;
class SavePanel;
class StatusBarController;
class TrayHost;

// The composition root: owns the model, the status item, the main window and the recent-sessions
// menu for the whole process, and runs the launch steps in their fixed order.
class AppDelegate : public QObject {
    Q_OBJECT

  public:
    // The platform services the application stands on; none is owned. `runSelfTest` is what the
    // last launch step runs when "TESSELKO_SMOKE" is set.
    struct Services {
        OpenPanel *openPanel = nullptr;
        Alerts *alerts = nullptr;
        LinkOpener *links = nullptr;
        TrayHost *trayHost = nullptr;
        std::function<void(NooklyModel &)> runSelfTest;
        SavePanel *savePanel = nullptr;
        FileReveal *reveal = nullptr;
    };

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    NooklyModel &model() const { return *model_; }
    StatusBarController *statusBar() const { return statusBar_.get(); }
    ControlWindowController *controlWindow() const { return controlWindow_.get(); }
    RecentSessionsMenu *recentSessionsMenu() const { return recentSessionsMenu_.get(); }
    AboutPanel *aboutPanel() const { return aboutPanel_.get(); }
    SettingsView *settingsWindow() const { return settingsWindow_.get(); }

    // Runs once from inside the event loop, after the application has started.
    void applicationDidFinishLaunching();
    // A later launch of the application asked for it: shows the main window unless a window of
    // the application is on screen.
    void applicationShouldHandleReopen();
    // The application is about to quit.
    void applicationWillTerminate();

    void presentControlWindow();
    void showAboutPanel();
    void showSettingsWindow();

    void openDocumentation();
    void openProductPage();
    void openCompanyWebsite();
    void contactSupport();
    void openPrivacyPolicy();

  private:
    void runSelfTest();

    Services services_;
    std::unique_ptr<NooklyModel> model_;
    std::unique_ptr<StatusBarController> statusBar_;
    std::unique_ptr<ControlWindowController> controlWindow_;
    std::unique_ptr<RecentSessionsMenu> recentSessionsMenu_;
    std::unique_ptr<AboutPanel> aboutPanel_;
    std::unique_ptr<SettingsView> settingsWindow_;
};

} // namespace nookly
