#pragma once

// The library's export operations: the batch of checked icons, its conflict check and the
// default folder. They read the model and never change it.

#include "export/ImagesetBatch.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace nookly {

class NooklyModel;
struct ExportOptions;

// The image-set folders written, one per exported candidate in list order; throws Error
// with the first failure, keeping what was written before it.
QList<QUrl> exportImagesets(const NooklyModel &model, const QSet<QUuid> &ids, const ExportOptions &options,
                            const QUrl &folder);
// The candidates of `ids` in list order with their batch names, as values that a batch
// written away from the main thread (writeImagesetBatch) takes along.
ImagesetBatch imagesetBatch(const NooklyModel &model, const QSet<QUuid> &ids);
// The batch names whose image set already exists in `folder`, in list order.
QStringList conflictingImagesetNames(const NooklyModel &model, const QSet<QUuid> &ids, const QUrl &folder);
// "nookly" in the user's Documents folder (home when none), created when missing.
QUrl defaultExportDirectory();

} // namespace nookly
