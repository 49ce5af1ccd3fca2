#include "shell/Launch.h"

#include "library/BackgroundLoader.h"
#include "platform/DecoderPool.h"
#include "platform/DesktopLinkOpener.h"
#include "platform/ScreenDrawings.h"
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
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace nookly {

namespace {

int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    // The event loop quits as Ctrl+Q quits; should it not get there within a second (a thread
    // stuck in the window system), the alarm's default action ends the process.
    ::alarm(1);
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP quit through the application's own quit, which removes the status
// item and the instance socket, rather than end the process where it stands.
void endOnTerminationSignals()
{
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier =
        new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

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

    // Quitting waits for no file. The socket goes first, so a launch from now on starts a new
    // instance; the decoders are ended, so no loading thread waits for one.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, [&instance] {
        instance.stopListening();
        DecoderPool::shared().close();
    });
    endOnTerminationSignals();

    int status = 0;
    {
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
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                         &AppDelegate::applicationWillTerminate);
        // The launch steps run once the event loop is up, as they would after the platform
        // finished launching.
        QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
        status = app.exec();
    } // the windows go; a batch export finishes the image set it is writing

    // Nothing is saved at quit; what is written is on disk already.
    endAtOnceIfThreadsBusy(status);
    return status;
}

void endAtOnceIfThreadsBusy(int status)
{
    if (BackgroundLoader::threadsBusy() || ScreenDrawings::busy()) {
        std::fflush(nullptr);
        ::_exit(status);
    }
}

} // namespace nookly
