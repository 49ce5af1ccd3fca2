// The model's export operations: batch export, its conflict check and the default folder.

#include "app/NooklyModel.h"

#include "export/BatchNaming.h"
#include "export/ExportOptions.h"
#include "export/IconExporter.h"
#include "platform/Error.h"
#include "platform/SafeWrite.h"
#include "platform/SecurityScope.h"
#include "platform/UserFolders.h"
#include "platform/Text.h"

#include <QDir>
#include <QStandardPaths>

namespace nookly {

namespace {

struct Batch {
    QList<IconCandidate> candidates; // in list order
    QStringList names;               // the export name of each
};

// The candidates of `ids` in list order (unknown ids are ignored) and their unique names:
// export and conflict check must agree on every name.
Batch batchOf(const QList<IconCandidate> &candidates, const QSet<QUuid> &ids)
{
    Batch batch;
    QStringList displayNames;
    for (const IconCandidate &candidate : candidates) {
        if (ids.contains(candidate.id)) {
            batch.candidates.append(candidate);
            displayNames.append(candidate.displayName);
        }
    }
    batch.names = batchNames(displayNames);
    return batch;
}

QString imagesetPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + QLatin1String(".imageset");
}

} // namespace

QList<QUrl> NooklyModel::exportImagesets(const QSet<QUuid> &ids, const ExportOptions &options,
                                         const QUrl &folder)
{
    SecurityScope scope(folder);
    const bool started = scope.start();
    const auto stopAccess = [&] {
        if (started)
            scope.stop();
    };

    const Batch batch = batchOf(candidates_, ids);
    const QString path = folder.isLocalFile() ? QDir::cleanPath(folder.toLocalFile()) : QString();
    const QString reason = path.isEmpty() ? QString::fromStdString(std::make_error_code(std::errc::invalid_argument).message())
                                          : createFolders(path);
    if (!reason.isEmpty()) {
        stopAccess();
        throw Error(format(text("无法创建文件夹“%1$@”：%2$@"), {path.isEmpty() ? folder.toString() : path, reason}));
    }

    QList<QUrl> written;
    for (qsizetype i = 0; i < batch.candidates.size(); ++i) {
        const QUrl imageset = QUrl::fromLocalFile(imagesetPath(path, batch.names[i]));
        try {
            IconExporter::exportImageset(batch.candidates[i], imageset, batch.names[i], options);
        } catch (...) {
            // Image sets written before stay; the caller learns only of the failure.
            stopAccess();
            throw;
        }
        written.append(imageset);
    }
    stopAccess();
    return written;
}

QStringList NooklyModel::conflictingImagesetNames(const QSet<QUuid> &ids, const QUrl &folder) const
{
    const QString path = QDir::cleanPath(folder.toLocalFile());
    if (path.isEmpty())
        return {};
    const Batch batch = batchOf(candidates_, ids);
    QStringList conflicts;
    for (const QString &name : batch.names) {
        if (IconExporter::existsAt(imagesetPath(path, name)))
            conflicts.append(name);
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
