#include "platform/SafeWrite.h"

#include "platform/FileDescriptor.h"
#include "platform/PathSwap.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace nookly {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString replaceFileContents(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Qt 6.4 reports a short write as "Unknown error"; the system's own reason is kept instead.
    const auto cancel = [&file](int error) {
        const QString reason = error != 0 ? systemReason(error) : file.errorString();
        file.cancelWriting();
        file.commit(); // only discards the temporary file once writing was cancelled
        return reason;
    };
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return cancel(errno);
    // Some file systems report a full disk only when the data leave the page cache.
    if (::fsync(file.handle()) != 0)
        return cancel(errno);
    if (!file.commit())
        return file.errorString();
    return {};
}

QString createFolders(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error && !QFileInfo(path).isDir())
        error = std::make_error_code(std::errc::not_a_directory);
    return error ? QString::fromStdString(error.message()) : QString();
}

QString syncFolderEntries(const QString &path)
{
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        return systemReason(errno);
    return {};
}

bool keepAside(const QString &path, const QString &keptPath)
{
    // A second name for the same file keeps it in place: replacing `path` later (a rename over
    // it) leaves the kept name holding the old file. A link never replaces `keptPath`. Through a
    // symbolic link the file it names is kept, since that is what a QSaveFile replaces.
    if (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                 QFile::encodeName(keptPath).constData(), AT_SYMLINK_FOLLOW) == 0 ||
        errno == EEXIST)
        return true;
    // File systems without hard links: the file moves to its kept name instead.
    const int error = pathswap::renameNoReplace(path, keptPath);
    return error == 0 || error == EEXIST;
}

} // namespace nookly
