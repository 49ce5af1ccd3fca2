/*
 * Removes a file system entry whole, and can first check what would stop that. It works through
 * open folder descriptors with openat, fstatat and unlinkat, so each step names an entry inside a
 * folder already open and never follows a link. obstacle walks the tree without changing it and
 * stops at the first unreadable folder, immutable or append-only entry, mount point, or non-empty
 * folder lacking write and search access. removeEntry empties folders depth first, unlinks each
 * entry after its contents, and goes on past failures, remembering only the first.
 */
#include "platform/EntryRemoval.h"

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nookly::entryremoval {

namespace {

// The names in the folder open at `folderFd`, "." and ".." left out. Empty with `error` set
// when it cannot be read.
QList<QByteArray> namesIn(int folderFd, int &error)
{
    error = 0;
    QList<QByteArray> names;
    // fdopendir takes over the descriptor it is given, and closedir closes it, so a duplicate is
    // handed over and the caller's descriptor stays open.
    const int fd = ::dup(folderFd);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        error = errno;
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    // readdir returns null both at the end and on an error, so errno is cleared before each call
    // and read afterwards to tell the two apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return names;
}

QString childPath(const QString &folder, const QByteArray &name)
{
    return folder + QLatin1Char('/') + QFile::decodeName(name);
}

// Whether the file or folder is marked so that it cannot be removed (chattr +i or +a). Links
// and special files cannot carry the marks here and are never opened.
bool markedUnremovable(int folderFd, const char *name, const struct stat &st)
{
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return false;
    // O_NOFOLLOW and O_NONBLOCK keep an entry replaced since its stat by a link or a pipe from
    // being followed or waited on.
    const FileDescriptor fd(
        ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    // A file system without the marks answers ENOTTY: nothing is marked there.
    if (fd.get() < 0 || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    return (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

std::optional<Failure> obstacleInFolder(int folderFd, const QString &path, dev_t device)
{
    int error = 0;
    const QList<QByteArray> names = namesIn(folderFd, error);
    if (error != 0)
        return Failure{path, error};
    // Each child is judged before the folder's own access, and the first obstacle found ends the
    // walk.
    for (const QByteArray &name : names) {
        const QString child = childPath(path, name);
        struct stat st {};
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Failure{child, errno};
        if (markedUnremovable(folderFd, name.constData(), st))
            return Failure{child, EPERM};
        if (!S_ISDIR(st.st_mode))
            continue;
        if (st.st_dev != device)
            return Failure{child, EBUSY}; // a mount point
        const FileDescriptor sub(
            ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub.get() < 0)
            return Failure{child, errno};
        // The recursion goes as deep as the tree and holds one open descriptor per level.
        if (std::optional<Failure> found = obstacleInFolder(sub.get(), child, device))
            return found;
    }
    // Removing entries takes writing and searching the folder.
    if (!names.isEmpty() && ::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return Failure{path, errno};
    return std::nullopt;
}

// Only the first failure is kept; later ones are dropped.
void note(std::optional<Failure> &first, const QString &path, int error)
{
    if (!first)
        first = Failure{path, error};
}

// Removes what is in the folder open at `folderFd`, as much of it as can go.
void emptyFolder(int folderFd, const QString &path, std::optional<Failure> &first)
{
    int error = 0;
    const QList<QByteArray> names = namesIn(folderFd, error);
    // A listing that broke off is noted, but the names read before the break are still removed.
    if (error != 0)
        note(first, path, error);
    for (const QByteArray &name : names) {
        const QString child = childPath(path, name);
        struct stat st {};
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            note(first, child, errno);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const FileDescriptor sub(
                ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() >= 0)
                emptyFolder(sub.get(), child, first);
            else
                note(first, child, errno);
        }
        // Runs after a folder was emptied, even when emptying failed. A folder with something left
        // then fails with ENOTEMPTY, but note keeps the earlier failure. AT_REMOVEDIR is needed
        // for folders.
        if (::unlinkat(folderFd, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
            note(first, child, errno);
    }
}

} // namespace

std::optional<Failure> obstacle(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Failure>(Failure{path, errno});
    // AT_FDCWD lets the same check resolve the path from the working folder.
    if (markedUnremovable(AT_FDCWD, native.constData(), st))
        return Failure{path, EPERM};
    if (!S_ISDIR(st.st_mode))
        return std::nullopt;
    // O_NOFOLLOW refuses the path if it was replaced by a link after the lstat.
    const FileDescriptor folder(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        return Failure{path, errno};
    // The top folder's device is passed down; any subfolder on another device is reported as a
    // mount point.
    return obstacleInFolder(folder.get(), path, st.st_dev);
}

std::optional<Failure> removeEntry(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Failure>(Failure{path, errno});
    std::optional<Failure> first;
    if (S_ISDIR(st.st_mode)) {
        const FileDescriptor folder(
            ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() >= 0)
            emptyFolder(folder.get(), path, first);
        else
            note(first, path, errno);
    }
    // The top entry is unlinked even after failures inside it.
    if (::unlinkat(AT_FDCWD, native.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
        note(first, path, errno);
    // Empty when every step succeeded or nothing stood at the path.
    return first;
}

} // namespace nookly::entryremoval
