#pragma once

#include "export/ExportOptions.h"

#include <QString>
#include <QStringList>

namespace nookly {

struct IconCandidate;

// The files an image-set export of `candidate` writes under `name` with `format`, in the order
// written, "Contents.json" last: the same choice the writer makes.
QStringList plannedFiles(const IconCandidate &candidate, const QString &name,
                         ExportOptions::VectorFormat format);

// "→ 16/32/48 px": the pixel sides of a bitmap export at 1x, 2x and 3x, each cut to a whole
// number. Every offered base size is whole, so these are the sides the writer rounds to.
QString pixelSizesLine(double baseSize);

// "16 pt": a base size as the size menus title it.
QString baseSizeTitle(double baseSize);

} // namespace nookly
