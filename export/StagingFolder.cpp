#include "export/StagingFolder.h"

#include "platform/Error.h"
#include "platform/PathSwap.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"

#include <QFile>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace nookly {

namespace {

// Removes an entry whole, links inside removed as links, never followed. Best effort: what
// cannot be removed stays, hidden, for the user to remove.
void removeAll(const QString &path)
{
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(path).toStdString(), ignored);
}

QString hiddenSiblingOf(const QString &imagesetPath)
{
    int error = 0;
    const QString path = pathswap::makeHiddenSibling(imagesetPath, error);
    if (path.isEmpty())
        throw Error(format(text("无法创建文件夹“%1$@”：%2$@"), {imagesetPath, systemReason(error)}));
    return path;
}

} // namespace

StagingFolder::StagingFolder(const QString &imagesetPath)
    : final_(imagesetPath), path_(hiddenSiblingOf(imagesetPath)), files_(path_)
{
}

StagingFolder::~StagingFolder()
{
    if (!path_.isEmpty())
        removeAll(path_);
}

void StagingFolder::write(const QString &fileName, const QByteArray &bytes)
{
    if (const QString reason = files_.write(fileName, bytes); !reason.isEmpty())
        throw Error(format(text("无法写入文件“%1$@”：%2$@"), {final_ + QLatin1Char('/') + fileName, reason}));
}

void StagingFolder::moveIntoPlace()
{
    // The files are on disk before they replace anything: should the machine stop at any point,
    // the image set's path holds either the old set or the whole new one, and the other one is
    // whole under the hidden name.
    if (const QString reason = files_.sync(); !reason.isEmpty())
        throw Error(format(text("无法写入文件“%1$@”：%2$@"), {final_, reason}));
    struct stat st {};
    const bool replacing = ::lstat(QFile::encodeName(final_).constData(), &st) == 0;
    QString displaced;
    if (const int error = pathswap::swapIntoPlace(path_, final_, displaced); error != 0) {
        // Either the old entry could not be moved away, or the new folder not be given its name.
        throw Error(format(replacing ? text("无法移除“%1$@”：%2$@") : text("无法创建文件夹“%1$@”：%2$@"),
                           {final_, systemReason(error)}));
    }
    path_.clear();
    if (!displaced.isEmpty())
        removeAll(displaced);
}

} // namespace nookly
