// The model's export operations: batch export, its conflict check and the default folder.

#include "app/NooklyModel.h"

#include "export/ExportOptions.h"
#include "export/IconExporter.h"
#include "export/ImagesetBatch.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace nookly {

QList<QUrl> NooklyModel::exportImagesets(const QSet<QUuid> &ids, const ExportOptions &options,
                                         const QUrl &folder)
{
    return writeImagesetBatch(imagesetBatch(ids), options, folder);
}

ImagesetBatch NooklyModel::imagesetBatch(const QSet<QUuid> &ids) const
{
    return ImagesetBatch::of(candidates_, ids);
}

QStringList NooklyModel::conflictingImagesetNames(const QSet<QUuid> &ids, const QUrl &folder) const
{
    if (QDir::cleanPath(folder.toLocalFile()).isEmpty())
        return {};
    const ImagesetBatch batch = imagesetBatch(ids);
    const QList<QUrl> folders = batch.imagesetFolders(folder);
    QStringList conflicts;
    for (qsizetype i = 0; i < batch.names.size(); ++i) {
        if (IconExporter::existsAt(folders[i].toLocalFile()))
            conflicts.append(batch.names[i]);
    }
    return conflicts;
}

QUrl NooklyModel::defaultExportDirectory()
{
    const QString base = userDocumentsFolder().value_or(QDir::homePath());
    const QString path = QDir(base).filePath(QStringLiteral("nookly"));
    // A folder that cannot be made is reported later, by the export that needs it.
    QDir().mkpath(path);
    return QUrl::fromLocalFile(path);
}

} // namespace nookly
