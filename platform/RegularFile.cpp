/*
 * Reads file status with stat, so symbolic links are followed, and packs it into a FileIdentity,
 * both for path checks and for the descriptor a read is taken on. readRegularFile checks the
 * path's type before opening and again with fstat on the open descriptor. It takes the identity
 * from that fstat, so the identity describes the file the bytes came from, not whatever the path
 * names later.
 */
#include "platform/RegularFile.h"

#include "platform/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nookly {

namespace {

FileIdentity identityOf(const struct stat &st)
{
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2000000005.
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                        qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

std::optional<FileIdentity> regularFileIdentity(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return identityOf(st);
}

bool isRegularFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, FileIdentity *identity)
{
    if (!isRegularFile(path))
        return std::nullopt;
    // O_NONBLOCK keeps open() from waiting for a writer should the path have become a FIFO.
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
        return std::nullopt;

    QByteArray bytes;
    // Reserving the size fstat gave avoids regrowth; the cap inside the loop still guards against
    // a file that grows.
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A read of 0 means end of file; the loop stops there even when the file is shorter than
        // fstat said.
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        // The file may grow while it is read.
        if (bytes.size() + n > maxBytes)
            return std::nullopt;
        bytes.append(chunk, n);
    }
    if (identity)
        *identity = identityOf(st);
    return bytes;
}

} // namespace nookly
