#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>

namespace nookly {

namespace {

// Holders keep the lock for one read and one write of a small file: a few milliseconds.
constexpr std::chrono::milliseconds kPollInterval{2};

} // namespace

FileLock::FileLock(const QString &path, std::chrono::milliseconds patience)
    // O_NOFOLLOW: a link planted at the lock's name never makes a file elsewhere.
    : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                 0600))
{
    if (fd_.get() < 0)
        return;
    // Polled rather than waited for, so a holder that never lets go costs `patience`, not a hang.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
            state_ = State::locked;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::busy;
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace nookly
