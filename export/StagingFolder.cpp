#include "export/StagingFolder.h"

#include "platform/EntryRemoval.h"
#include "platform/Error.h"
#include "platform/PathSwap.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"

#include <QFile>

#include <optional>
#include <utility>

#include <sys/stat.h>

namespace nookly {

namespace {

QString hiddenSiblingOf(const QString &imagesetPath)
{
    int error = 0;
    const QString path = pathSwap::makeHiddenSibling(imagesetPath, error);
    if (path.isEmpty())
        throw Error(format(text("%2$@：无法创建文件夹“%1$@”"), {imagesetPath, systemReason(error)}));
    return path;
}

} // namespace

StagingFolder::StagingFolder(const QString &imagesetPath)
    : final_(imagesetPath), path_(hiddenSiblingOf(imagesetPath)), files_(path_)
{
}

StagingFolder::~StagingFolder()
{
    // Only reached when an error other than Error left the export (abandon() reports the rest).
    if (!path_.isEmpty())
        entryremoval::removeEntry(path_);
}

void StagingFolder::write(const QString &fileName, const QByteArray &bytes)
{
    if (const QString reason = files_.write(fileName, bytes); !reason.isEmpty())
        throw Error(format(text("%2$@：无法写入文件“%1$@”"), {final_ + QLatin1Char('/') + fileName, reason}));
}

void StagingFolder::moveIntoPlace()
{
    // The files are on disk before they replace anything: should the machine stop at any point,
    // the image set's path holds either the old set or the whole new one, and the other one is
    // whole under the hidden name.
    if (const QString reason = files_.sync(); !reason.isEmpty())
        throw Error(format(text("%2$@：无法写入文件“%1$@”"), {final_, reason}));
    // An old set that cannot go whole is left as it is rather than half removed under a hidden
    // name beside the new one.
    if (const std::optional<entryremoval::Failure> stop = entryremoval::obstacle(final_))
        throw Error(format(text("%2$@：无法移除“%1$@”"), {stop->path, systemReason(stop->error)}));
    struct stat st {};
    const bool replacing = ::lstat(QFile::encodeName(final_).constData(), &st) == 0;
    QString displaced;
    if (const int error = pathSwap::swapIntoPlace(path_, final_, displaced); error != 0) {
        // Either the old entry could not be moved away, or the new folder not be given its name.
        throw Error(format(replacing ? text("%2$@：无法移除“%1$@”") : text("%2$@：无法创建文件夹“%1$@”"),
                           {final_, systemReason(error)}));
    }
    path_.clear();
    if (displaced.isEmpty())
        return;
    // Something the check could not foresee (another program at work in the old set, say).
    if (const std::optional<entryremoval::Failure> left = entryremoval::removeEntry(displaced))
        throw Error(format(text("%2$@：新的图像集已写入，但旧图像集未能完全移除，剩余部分在“%1$@”"),
                           {displaced, systemReason(left->error)}));
}

void StagingFolder::abandon(const Error &failure)
{
    const QString path = std::exchange(path_, QString());
    if (path.isEmpty())
        throw failure;
    if (const std::optional<entryremoval::Failure> left = entryremoval::removeEntry(path))
        throw Error(failure.localizedDescription() + QLatin1Char(' ') +
                    format(text("%2$@：临时文件夹“%1$@”未能移除"), {path, systemReason(left->error)}));
    throw failure;
}

} // namespace nookly
