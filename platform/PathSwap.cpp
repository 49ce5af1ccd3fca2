#include "platform/PathSwap.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace nookly::pathSwap {

namespace {

// Tries before giving up on a free hidden name; 48 random bits make a clash all but impossible.
constexpr int kNameTries = 16;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString hiddenSiblingName(const QString &path)
{
    const quint64 bits = QRandomGenerator::global()->generate64() & ((quint64(1) << 48) - 1);
    return QFileInfo(path).path() + QStringLiteral("/.nookly-") +
           QString::number(bits, 16).rightJustified(12, u'0');
}

bool exchangeUnsupported(int error)
{
    // What renameat2 answers for a flag the file system (or the kernel) does not offer.
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

int renameEntry(const QString &from, const QString &to, unsigned int flags)
{
    return ::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), flags) == 0
               ? 0
               : errno;
}

} // namespace

int renameNoReplace(const QString &from, const QString &to)
{
    const int error = renameEntry(from, to, RENAME_NOREPLACE);
    if (!exchangeUnsupported(error))
        return error;
    // WORKAROUND: file systems without RENAME_NOREPLACE. The check and the rename are two steps,
    // so an entry made at `to` in between is replaced; the application is the only writer there.
    struct stat st {};
    if (::lstat(native(to).constData(), &st) == 0)
        return EEXIST;
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

int swapIntoPlace(const QString &fresh, const QString &path, QString &displaced)
{
    displaced.clear();
    const int error = renameEntry(fresh, path, RENAME_EXCHANGE);
    if (error == 0) {
        displaced = fresh;
        return 0;
    }
    if (error == ENOENT) {
        struct stat st {};
        if (::lstat(native(path).constData(), &st) != 0 && errno == ENOENT)
            return renameNoReplace(fresh, path);
        return error;
    }
    if (exchangeUnsupported(error))
        return swapIntoPlaceByRenames(fresh, path, displaced);
    return error;
}

int swapIntoPlaceByRenames(const QString &fresh, const QString &path, QString &displaced)
{
    displaced.clear();
    QString aside;
    for (int attempt = 0; attempt < kNameTries && aside.isEmpty(); ++attempt) {
        const QString name = hiddenSiblingName(path);
        const int error = renameNoReplace(path, name);
        if (error == ENOENT)
            break; // nothing stands at `path`
        if (error == 0)
            aside = name;
        else if (error != EEXIST)
            return error;
    }
    if (aside.isEmpty()) {
        struct stat st {};
        if (::lstat(native(path).constData(), &st) == 0)
            return EEXIST; // no free hidden name in all those tries
    }
    if (const int error = renameNoReplace(fresh, path); error != 0) {
        if (!aside.isEmpty())
            renameNoReplace(aside, path);
        return error;
    }
    displaced = aside;
    return 0;
}

QString makeHiddenSibling(const QString &path, int &error)
{
    error = 0;
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const QString name = hiddenSiblingName(path);
        // 0777 less the user's umask, as any folder the user makes.
        if (::mkdir(native(name).constData(), 0777) == 0)
            return name;
        error = errno;
        if (error != EEXIST)
            return {};
    }
    return {};
}

} // namespace nookly::pathSwap
