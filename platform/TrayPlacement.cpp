#include "platform/TrayPlacement.h"

#include <cstdlib>

namespace nookly::trayPlacement {

Reading readingOf(const QList<QRect> &geometry)
{
    if (geometry.size() < 2)
        return Reading::mixed;
    const auto along = [&](const QRect &r) {
        const QRect &a = geometry.constFirst();
        const QRect &b = geometry.constLast();
        const bool upright =
            std::abs(b.center().y() - a.center().y()) > std::abs(b.center().x() - a.center().x());
        return upright ? r.center().y() : r.center().x();
    };
    bool ascending = true;
    bool descending = true;
    for (qsizetype i = 1; i < geometry.size(); ++i) {
        ascending = ascending && along(geometry[i]) > along(geometry[i - 1]);
        descending = descending && along(geometry[i]) < along(geometry[i - 1]);
    }
    return ascending ? Reading::ascending : descending ? Reading::descending : Reading::mixed;
}

bool squareSlots(const QList<QRect> &geometry, const QList<int> &requestedWidths)
{
    if (geometry.isEmpty() || geometry.size() != requestedWidths.size())
        return false;
    qsizetype square = 0;
    bool narrowed = false;
    bool unsized = false;
    for (qsizetype i = 0; i < geometry.size(); ++i) {
        const bool isSquare = std::abs(geometry[i].width() - geometry[i].height()) <= 1;
        square += isSquare ? 1 : 0;
        narrowed = narrowed || (isSquare && geometry[i].width() + 1 < requestedWidths[i]);
        unsized = unsized || (!isSquare && geometry[i].width() == requestedWidths[i]);
    }
    return square * 2 >= geometry.size() && (narrowed || (unsized && square < geometry.size()));
}

} // namespace nookly::trayPlacement
