#include "platform/DesktopLinkOpener.h"
#include "platform/Text.h"
#include "platform/ui/DesktopFileReveal.h"
#include "platform/ui/FileDialogOpenPanel.h"
#include "platform/ui/FileDialogSavePanel.h"
#include "platform/ui/MessageBoxAlerts.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/SystemTrayHost.h"
#include "shell/AppDelegate.h"
#include "shell/SelfTest.h"
#include "widgets/AppIcon.h"
#include "widgets/KitStyle.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NOOKLY_VERSION));
    // Desktops match the windows to the installed nookly.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("nookly"));
    QApplication::setWindowIcon(nookly::appIcon());
    QApplication::setStyle(new nookly::KitStyle(QApplication::style()));
    // A menu-bar utility: closing its windows leaves it running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A self-test run is its own process: it neither hands over to a running instance nor takes
    // reopen requests meant for one.
    const bool selfTest = qEnvironmentVariableIsSet("TESSELKO_SMOKE");
    nookly::SingleInstance instance(nookly::SingleInstance::defaultServerName());
    if (!selfTest && instance.claim() == nookly::SingleInstance::Role::forwarded)
        return 0;

    nookly::installTranslator();

    nookly::FileDialogOpenPanel openPanel;
    nookly::FileDialogSavePanel savePanel;
    nookly::DesktopFileReveal reveal;
    nookly::MessageBoxAlerts alerts;
    nookly::DesktopLinkOpener links;
    nookly::SystemTrayHost trayHost;
    // The self-test ends with the application's normal quit, once its lines are out.
    const auto runSelfTest = [](nookly::NooklyModel &model) {
        nookly::selfTest::run(model, nookly::selfTest::standardEnvironment());
        QCoreApplication::quit();
    };
    nookly::AppDelegate delegate({&openPanel, &alerts, &links, &trayHost, runSelfTest, &savePanel, &reveal});

    QObject::connect(&instance, &nookly::SingleInstance::reopenRequested, &delegate,
                     &nookly::AppDelegate::applicationShouldHandleReopen);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &nookly::AppDelegate::applicationWillTerminate);
    // The launch steps run once the event loop is up, as they would after the platform
    // finished launching.
    QTimer::singleShot(0, &delegate, &nookly::AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
