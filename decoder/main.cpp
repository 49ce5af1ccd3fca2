// nookly-decoder: opens and draws untrusted vector files for the application, which talks to
// it on standard input (a Unix socket). See platform/DecoderProcess.h.

#include "platform/VectorExamination.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Ends the decoder as soon as the application's end of the socket closes, whatever the decoder is
// doing then: the application closes it to stop a decoder, and the system closes it when the
// application ends in any way (a hostile file may keep the decoder busy for ever). The parent-
// death signal would not do: it follows the thread that started the decoder, and the loading
// threads that start decoders come and go while the application runs.
void endWithTheApplication(int socket)
{
    std::thread([socket] {
        for (;;) {
            pollfd p{socket, POLLRDHUP, 0};
            if (::poll(&p, 1, -1) < 0 && errno == EINTR)
                continue;
            if (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))
                ::_exit(0);
        }
    }).detach();
}

} // namespace

int main(int argc, char **argv)
{
    // One malloc arena for every thread, set before the first thread starts. By default each
    // thread that allocates at once gets an arena of its own, each reserving 64 MB of address
    // space and keeping what was freed in it: under the address-space limit a file's fate would
    // hang on the thread timing of the moment, and four decoders held 427 MB together over a
    // folder of 3,000 files.
    ::mallopt(M_ARENA_MAX, 1);
    // Large blocks (a file's text, its parsed copy) are mapped and given back when freed. By
    // default the threshold rises to the largest block freed, up to 32 MB, and later blocks of
    // that size stay in the heap after a file is done.
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    endWithTheApplication(STDIN_FILENO);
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
    return nookly::vectorExamination::serve(STDIN_FILENO);
}
