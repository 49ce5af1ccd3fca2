/*
 * Functions that replace a file's contents so that a failure leaves the old contents in place,
 * each returning the system's reason for a failure or an empty text on success.
 * replaceFileContents writes through QSaveFile, while replaceEntryContents writes a hidden sibling
 * through NewFileBatch, syncs it, renames it over the entry and then calls syncFolderEntries so
 * that the rename itself reaches the disk.
 */
#include "platform/SafeWrite.h"

#include "platform/FileDescriptor.h"
#include "platform/NewFileBatch.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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
        // An errno of 0 means the failing call left no system reason, so Qt's own text is used.
        const QString reason = error != 0 ? systemReason(error) : file.errorString();
        file.cancelWriting();
        // Committing after cancelWriting is what removes the temporary file; the original is never
        // touched.
        file.commit(); // only discards the temporary file once writing was cancelled
        return reason;
    };
    // Cleared so that a value left over from an earlier call is not reported for a short write
    // that set none.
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
    // The result is checked afterwards so that a file already standing at `path` gives an error
    // too.
    if (!error && !QFileInfo(path).isDir())
        error = std::make_error_code(std::errc::not_a_directory);
    return error ? QString::fromStdString(error.message()) : QString();
}

QString syncFolderEntries(const QString &path)
{
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // errno here belongs to whichever of open or fsync failed.
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        return systemReason(errno);
    return {};
}

QString replaceEntryContents(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    NewFileBatch batch(folder);
    QString fresh;
    // Only a name clash (EEXIST) is retried, with a new random name, up to 16 times; any other
    // failure ends at once.
    for (int attempt = 0; attempt < 16 && fresh.isEmpty(); ++attempt) {
        const QString name =
            QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
            QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 16);
        const QString reason = batch.write(name, bytes);
        if (reason.isEmpty())
            fresh = folder + QLatin1Char('/') + name;
        else if (reason != systemReason(EEXIST))
            return reason;
    }
    // All 16 names clashed.
    if (fresh.isEmpty())
        return systemReason(EEXIST);
    // Every byte is on disk before the new file takes the entry's place.
    if (QString reason = batch.sync(); !reason.isEmpty()) {
        ::unlink(QFile::encodeName(fresh).constData());
        return reason;
    }
    // rename replaces the entry itself, so a symbolic link at `path` is replaced rather than
    // followed.
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(fresh).constData());
        return systemReason(error);
    }
    // The rename is only durable once the folder's entries are synced.
    return syncFolderEntries(folder);
}

} // namespace nookly
