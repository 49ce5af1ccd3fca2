#pragma once

#include "export/ExportOptions.h"
#include "library/IconCandidate.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <functional>

namespace nookly {

// The candidates of one batch export in list order, each with its unique export name. Plain
// values: a batch taken on the main thread can be written from any thread.
struct ImagesetBatch {
    QList<IconCandidate> candidates;
    QStringList names; // one per candidate

    // The candidates of `library` whose id is in `ids`, in list order (unknown ids are ignored),
    // named by batchNames(): export and conflict check must agree on every name.
    static ImagesetBatch of(const QList<IconCandidate> &library, const QSet<QUuid> &ids);

    // `folder` + name + ".imageset" for each name.
    QList<QUrl> imagesetFolders(const QUrl &folder) const;
};

// Creates `folder` (and missing parents) and writes one image set per candidate in order;
// returns the image-set folders written. Throws Error with the first failure, keeping the image
// sets written before it. `progress`, when given, is told the number of image sets finished
// after each one. When `stop` becomes true the batch ends between two image sets and returns
// those finished: an image set is never left half-written by a stop.
QList<QUrl> writeImagesetBatch(const ImagesetBatch &batch, const ExportOptions &options, const QUrl &folder,
                               const std::atomic_bool *stop = nullptr,
                               const std::function<void(qsizetype)> &progress = {});

} // namespace nookly
