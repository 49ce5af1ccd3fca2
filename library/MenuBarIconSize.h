#pragma once

#include <QSizeF>

namespace nookly {

struct IconCandidate;

// The size in points at which an icon stands in a menu bar `barHeight` points high: as high as
// the bar, keeping its aspect, unless that would make it more than 1.75 bar heights wide; such
// wide icons are narrowed to exactly 1.75 bar heights and come out lower than the bar.
//
// The aspect comes from the candidate's natural pixel size when it has one, else from its image
// size; a source size with a side that is not a positive finite number counts as square.
QSizeF menuBarIconSize(const IconCandidate &candidate, double barHeight);
QSizeF menuBarIconSize(const QSizeF &sourceSize, double barHeight);

} // namespace nookly
