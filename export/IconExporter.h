#pragma once

#include "export/ExportOptions.h"
#include "library/IconCandidate.h"

#include <QList>
#include <QString>
#include <QUrl>

// Writes icon candidates as asset-catalog image sets: a folder holding PNGs at 1x, 2x and 3x
// or one vector file, beside a "Contents.json". Stateless; every failure is thrown as
// nookly::Error with a localised description that names the path.
namespace nookly::IconExporter {

// Replaces whatever stands at `folder` with a new image set named `name` (used as given; it
// must not be empty or hold a "/"). Returns the written files in order, "Contents.json" last,
// once all of them are on disk. The new set is written beside the path and takes the old
// one's place only when whole, so after a failure the old set is as it was and nothing of the
// new one is left.
QList<QUrl> exportImageset(const IconCandidate &candidate, const QUrl &folder, const QString &name,
                           const ExportOptions &options);

// exportImageset for one image set of a batch. The files are on disk before the set takes the
// old one's place, as always; the folder entry that puts it there reaches the disk with the
// caller's one syncFolderEntries() of the batch's folder, so a batch costs one sync per set.
QList<QUrl> exportImagesetOfBatch(const IconCandidate &candidate, const QUrl &folder, const QString &name,
                                  const ExportOptions &options);

// Keeps the Unicode letters, marks and numbers and "-" and "_" of `text`; "Icon" when none.
QString sanitizedName(const QString &text);

// Whether anything stands at `path`, a dangling symbolic link included: the meaning of
// "exists" for replacing an image set and for reporting it as a conflict.
bool existsAt(const QString &path);

} // namespace nookly::IconExporter
