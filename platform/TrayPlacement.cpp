#include "platform/TrayPlacement.h"

#include <algorithm>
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

std::optional<int> squareSlot(const QList<QRect> &geometry, const QList<int> &requestedWidths)
{
    if (geometry.isEmpty() || geometry.size() != requestedWidths.size())
        return std::nullopt;
    qsizetype square = 0;
    bool resized = false;
    QList<int> sides;
    for (qsizetype i = 0; i < geometry.size(); ++i) {
        const QRect &window = geometry[i];
        if (std::abs(window.width() - window.height()) > 1)
            continue;
        ++square;
        sides << window.width();
        resized = resized || std::abs(window.width() - requestedWidths[i]) > 1;
    }
    // A panel that squares does so for every item: a minority of square windows are items that
    // happen to be as wide as the panel is high.
    if (!resized || square * 2 <= geometry.size())
        return std::nullopt;
    std::sort(sides.begin(), sides.end());
    return sides[sides.size() / 2];
}

OrderCheck::Arrival OrderCheck::showAs()
{
    shownAs_ = arrival_ == Arrival::first ? Arrival::first : Arrival::last;
    return shownAs_;
}

OrderCheck::Step OrderCheck::read(const QList<QRect> &geometry)
{
    // Twice at most: once for what was learnt, once more where that came from a reading taken
    // before the panel had finished.
    constexpr int kMostPlacements = 2;
    if (geometry.size() < 2)
        return Step::inOrder;
    switch (readingOf(geometry)) {
    case Reading::ascending:
        arrival_ = shownAs_;
        return Step::inOrder;
    case Reading::descending:
        if (placements_ >= kMostPlacements)
            return Step::inOrder;
        ++placements_;
        arrival_ = shownAs_ == Arrival::first ? Arrival::last : Arrival::first;
        return Step::placeAgain;
    case Reading::mixed:
        break;
    }
    return Step::wait;
}

} // namespace nookly::trayPlacement
