#include "export/ImagesetBatch.h"

#include "export/BatchNaming.h"
#include "export/IconExporter.h"
#include "platform/Error.h"
#include "platform/SafeWrite.h"
#include "platform/SecurityScope.h"
#include "platform/Text.h"

#include <QDir>

#include <system_error>

namespace nookly {

ImagesetBatch ImagesetBatch::of(const QList<IconCandidate> &library, const QSet<QUuid> &ids)
{
    ImagesetBatch batch;
    QStringList displayNames;
    for (const IconCandidate &candidate : library) {
        if (ids.contains(candidate.id)) {
            batch.candidates.append(candidate);
            displayNames.append(candidate.displayName);
        }
    }
    batch.names = batchNames(displayNames);
    return batch;
}

QList<QUrl> ImagesetBatch::imagesetFolders(const QUrl &folder) const
{
    const QString path = QDir::cleanPath(folder.toLocalFile());
    QList<QUrl> folders;
    for (const QString &name : names)
        folders.append(QUrl::fromLocalFile(path + QLatin1Char('/') + name + QLatin1String(".imageset")));
    return folders;
}

QList<QUrl> writeImagesetBatch(const ImagesetBatch &batch, const ExportOptions &options, const QUrl &folder,
                               const std::atomic_bool *stop, const std::function<void(qsizetype)> &progress)
{
    SecurityScope scope(folder);
    const bool started = scope.start();
    const auto stopAccess = [&] {
        if (started)
            scope.stop();
    };

    const QString path = folder.isLocalFile() ? QDir::cleanPath(folder.toLocalFile()) : QString();
    const QString reason =
        path.isEmpty() ? QString::fromStdString(std::make_error_code(std::errc::invalid_argument).message())
                       : createFolders(path);
    if (!reason.isEmpty()) {
        stopAccess();
        throw Error(
            format(text("%2$@：无法创建文件夹“%1$@”"), {path.isEmpty() ? folder.toString() : path, reason}));
    }

    const QList<QUrl> folders = batch.imagesetFolders(folder);
    // One sync of the folder's entries puts every image set of the batch in place on disk; each
    // set's files were on disk before it took its place. It runs also when the batch failed or
    // stopped, for the image sets written before.
    const auto syncEntries = [&] { return syncFolderEntries(path); };
    QList<QUrl> written;
    for (qsizetype i = 0; i < batch.candidates.size(); ++i) {
        if (stop && stop->load())
            break;
        try {
            IconExporter::exportImagesetOfBatch(batch.candidates[i], folders[i], batch.names[i], options);
        } catch (...) {
            // Image sets written before stay; the caller learns only of the failure.
            syncEntries();
            stopAccess();
            throw;
        }
        written.append(folders[i]);
        if (progress)
            progress(written.size());
    }
    const QString syncFailure = syncEntries();
    stopAccess();
    if (!syncFailure.isEmpty())
        throw Error(format(text("%2$@：无法写入文件“%1$@”"), {path, syncFailure}));
    return written;
}

} // namespace nookly
