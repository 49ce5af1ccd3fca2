// nookly-decoder: opens and draws untrusted vector files for the application, which talks to
// it on standard input (a Unix socket). See platform/DecoderProcess.h.

#include "platform/VectorExamination.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Ends with the application, whatever way the application ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 1) {
        const unsigned long long bytes = std::strtoull(argv[1], nullptr, 10);
        if (bytes > 0) {
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                return 2;
        }
    }
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Drawing text needs a GUI application, never a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const char ready = 'R';
    if (::write(STDIN_FILENO, &ready, 1) != 1)
        return 1;
    return nookly::vectorexamination::serve(STDIN_FILENO);
}
