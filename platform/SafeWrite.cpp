#include "platform/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace nookly {

QString replaceFileContents(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Qt 6.4 reports a short write as "Unknown error"; the system's own reason is kept instead.
    const auto cancel = [&file](int error) {
        const QString reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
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

} // namespace nookly
