#include "platform/NewFileBatch.h"

#include "platform/SafeWrite.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace nookly {

NewFileBatch::NewFileBatch(QString folder) : folder_(std::move(folder)) {}

QString NewFileBatch::write(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(folder_ + QLatin1Char('/') + fileName);
    FileDescriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.get() < 0)
        return systemReason(errno);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd.get(), data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A full disk writes part of a buffer, then fails: the file is never taken as whole.
            const int error = n < 0 ? errno : EIO;
            fd.close();
            ::unlink(name.constData());
            return systemReason(error);
        }
        data += n;
        left -= n;
    }
    // Only a hint to start writing now; sync() is what waits and reports.
    ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    files_.push_back(std::move(fd));
    return {};
}

QString NewFileBatch::sync()
{
    for (FileDescriptor &file : files_) {
        // A new file's size and blocks are part of its data here.
        if (::fdatasync(file.get()) != 0)
            return systemReason(errno);
    }
    if (const QString reason = syncFolderEntries(folder_); !reason.isEmpty())
        return reason;
    // Some file systems report a failed write only when the file is closed.
    for (FileDescriptor &file : files_) {
        if (file.close() != 0)
            return systemReason(errno);
    }
    files_.clear();
    return {};
}

} // namespace nookly
