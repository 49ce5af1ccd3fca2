#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace nookly {

struct IconCandidate;

// Paints the second line of a candidate row (the library and the batch export list) in `line`:
// the file-type and kind tags, each by `paintTag` in the rectangle it gets, then the pixel size
// in `pixelFont` and `pixelColor`. The pixel size is always whole; tags that would leave it no
// room are left out (tagsShown).
void paintTagLine(QPainter &painter, const QRectF &line, const IconCandidate &candidate,
                  const QFont &pixelFont, const QColor &pixelColor,
                  const std::function<void(const QRectF &, const QString &)> &paintTag);

} // namespace nookly
