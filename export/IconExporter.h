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
// must not be empty or hold a "/"). Returns the written files in order, "Contents.json" last.
// After a failure the folder keeps what was written before it.
QList<QUrl> exportImageset(const IconCandidate &candidate, const QUrl &folder, const QString &name,
                           const ExportOptions &options);

// Keeps the Unicode letters, marks and numbers and "-" and "_" of `text`; "Icon" when none.
QString sanitizedName(const QString &text);

// Whether anything stands at `path`, a dangling symbolic link included: the meaning of
// "exists" for replacing an image set and for reporting it as a conflict.
bool existsAt(const QString &path);

} // namespace nookly::IconExporter
