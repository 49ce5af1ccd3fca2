// The model's export operations: batch export, its conflict check and the default folder.

#include "export/ModelExport.h"

#include "export/ExportOptions.h"
#include "export/IconExporter.h"
#include "export/ImagesetBatch.h"
#include "library/NooklyModel.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace nookly {

QList<QUrl> exportImagesets(const NooklyModel &model, const QSet<QUuid> &ids, const ExportOptions &options,
                            const QUrl &folder)
{
    return writeImagesetBatch(imagesetBatch(model, ids), options, folder);
}

ImagesetBatch imagesetBatch(const NooklyModel &model, const QSet<QUuid> &ids)
{
    return ImagesetBatch::of(model.candidates(), ids);
}

QStringList conflictingImagesetNames(const NooklyModel &model, const QSet<QUuid> &ids, const QUrl &folder)
{
    if (QDir::cleanPath(folder.toLocalFile()).isEmpty())
        return {};
    const ImagesetBatch batch = imagesetBatch(model, ids);
    const QList<QUrl> folders = batch.imagesetFolders(folder);
    QStringList conflicts;
    for (qsizetype i = 0; i < batch.names.size(); ++i) {
        if (IconExporter::existsAt(folders[i].toLocalFile()))
            conflicts.append(batch.names[i]);
    }
    return conflicts;
}

QUrl defaultExportDirectory()
{
    const QString base = userDocumentsFolder().value_or(QDir::homePath());
    const QString path = QDir(base).filePath(QStringLiteral("nookly"));
    // A folder that cannot be made is reported later, by the export that needs it.
    QDir().mkpath(path);
    return QUrl::fromLocalFile(path);
}

} // namespace nookly
