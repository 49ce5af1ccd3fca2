#include "platform/KeptGenerations.h"

#include "platform/PathSwap.h"
#include "platform/RegularFile.h"
#include "platform/SafeWrite.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nookly {

namespace {

// Files compared byte for byte up to this size; larger ones are taken as different.
constexpr qint64 kComparedBytes = qint64(64) << 20;

std::optional<struct stat> entryStatus(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

std::optional<QByteArray> linkTarget(const QString &path)
{
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    if (n < 0 || n >= target.size())
        return std::nullopt;
    target.truncate(n);
    return target;
}

// Whether `kept` already holds the generation that stands at `path`.
bool holdsSame(const QString &path, const struct stat &entry, const QString &kept,
               const struct stat &keptEntry)
{
    if (entry.st_dev == keptEntry.st_dev && entry.st_ino == keptEntry.st_ino)
        return true;
    if (S_ISLNK(entry.st_mode) && S_ISLNK(keptEntry.st_mode)) {
        const std::optional<QByteArray> a = linkTarget(path);
        return a && a == linkTarget(kept);
    }
    if (!S_ISREG(entry.st_mode) || !S_ISREG(keptEntry.st_mode) || entry.st_size != keptEntry.st_size)
        return false;
    const std::optional<QByteArray> a = readRegularFile(path, kComparedBytes);
    return a && a == readRegularFile(kept, kComparedBytes);
}

qint64 changedNs(const struct stat &st)
{
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// A second name for the entry itself (AT_SYMLINK_FOLLOW not given: a link is linked as the
// link), or, on file systems without hard links, the entry moved there.
bool keepUnder(const QString &path, const QString &kept)
{
    if (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD, QFile::encodeName(kept).constData(),
                 0) != 0 &&
        pathSwap::renameNoReplace(path, kept) != 0)
        return false;
    // The kept name is on disk before anything replaces the entry.
    return syncFolderEntries(QFileInfo(kept).path()).isEmpty();
}

} // namespace

bool keepGeneration(const QString &path, const QStringList &keptNames,
                    const std::function<bool(const QString &kept)> &droppable)
{
    const std::optional<struct stat> entry = entryStatus(path);
    if (!entry)
        return errno == ENOENT;

    QString free;
    std::vector<std::pair<qint64, QString>> taken; // by the time each was kept
    for (const QString &kept : keptNames) {
        const std::optional<struct stat> keptEntry = entryStatus(kept);
        if (!keptEntry) {
            if (errno != ENOENT)
                return false; // what stands there cannot be told
            if (free.isEmpty())
                free = kept;
            continue;
        }
        if (holdsSame(path, *entry, kept, *keptEntry))
            return true;
        // Linking or moving an entry sets its change time: it tells when it was kept.
        taken.emplace_back(changedNs(*keptEntry), kept);
    }
    if (free.isEmpty()) {
        std::sort(taken.begin(), taken.end());
        for (const auto &[when, kept] : taken) {
            if (droppable(kept) && ::unlink(QFile::encodeName(kept).constData()) == 0) {
                free = kept;
                break;
            }
        }
    }
    return !free.isEmpty() && keepUnder(path, free);
}

} // namespace nookly
