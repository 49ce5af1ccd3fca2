#pragma once

#include <QRectF>
#include <QSizeF>

namespace nookly {

// `size` scaled by its aspect ratio to the largest rectangle inside `area`, centred there; an
// empty rectangle when a side of `size` is not a positive finite number.
QRectF aspectFit(const QSizeF &size, const QRectF &area);

} // namespace nookly
