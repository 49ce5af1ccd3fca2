#include "shell/Launch.h"

#include "platform/DesktopLinkOpener.h"
#include "platform/Text.h"
#include "platform/ui/DesktopFileReveal.h"
#include "platform/ui/FileDialogOpenPanel.h"
#include "platform/ui/FileDialogSavePanel.h"
#include "platform/ui/MessageBoxAlerts.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/SystemTrayHost.h"
#include "shell/AppDelegate.h"
#include "shell/DeferredTrayHost.h"
#include "shell/SelfTest.h"
#include "widgets/AppIcon.h"
#include "widgets/KitStyle.h"

#include <QApplication>
#include <QTimer>

namespace nookly {

int runApplication(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new KitStyle(QApplication::style()));
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NOOKLY_VERSION));
    // Desktops match the windows to the installed nookly.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("nookly"));
    QApplication::setWindowIcon(appIcon());
    // A menu-bar utility: closing its windows leaves it running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A self-test run is its own process: it neither hands over to a running instance nor takes
    // reopen requests meant for one.
    const bool selfTest = qEnvironmentVariableIsSet("TESSELKO_SMOKE");
    SingleInstance instance(SingleInstance::defaultServerName());
    if (!selfTest && instance.claim() == SingleInstance::Role::forwarded)
        return 0;

    installTranslator();

    FileDialogOpenPanel openPanel;
    FileDialogSavePanel savePanel;
    DesktopFileReveal reveal;
    MessageBoxAlerts alerts;
    DesktopLinkOpener links;
    DeferredTrayHost trayHost([] { return std::make_unique<SystemTrayHost>(); });
    // The self-test ends with the application's normal quit, once its lines are out.
    const auto runSelfTest = [](NooklyModel &model) {
        selfTest::run(model, selfTest::standardEnvironment());
        QCoreApplication::quit();
    };
    AppDelegate delegate({&openPanel, &alerts, &links, &trayHost, runSelfTest, &savePanel, &reveal});

    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    // The launch steps run once the event loop is up, as they would after the platform
    // finished launching.
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}

} // namespace nookly
