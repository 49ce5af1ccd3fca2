#include "platform/AspectFit.h"

#include <algorithm>
#include <cmath>

namespace nookly {

QRectF aspectFit(const QSizeF &size, const QRectF &area)
{
    const double w = size.width();
    const double h = size.height();
    // NaN fails both comparisons, so it counts as not positive too.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return {};
    const double s = std::min(area.width() / w, area.height() / h);
    const QSizeF fitted(w * s, h * s);
    return QRectF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
                  fitted.width(), fitted.height());
}

} // namespace nookly
