/*
 * Plans the ids and registration order of a row of tray items so that each kind of host shows them
 * left to right in row order, and decides which items may stay registered or must register again.
 * registrationPlan gives the ids and order; keptPositions compares a new plan with the previous
 * one; shownInOrder and positionsToRegisterAgain check what the host shows and pick the items to
 * register afresh.
 */
#include "platform/StatusNotifierOrder.h"

#include <algorithm>

namespace nookly {

namespace {

QString numbered(const QString &prefix, int number, int digits)
{
    // Zero-padded to `digits`: prefix "p", number 3, digits 2 gives "p03".
    return prefix + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

int digitsFor(int count)
{
    // Two digits at least, so ids of rows up to 99 items keep their text as the row grows.
    return std::max(2, static_cast<int>(QString::number(count).size()));
}

} // namespace

RegistrationPlan registrationPlan(int count, HostOrder host, const QStringList &remembered,
                                  const QString &prefix)
{
    RegistrationPlan plan;
    // A negative count is treated as an empty row.
    count = std::max(0, count);
    const int digits = digitsFor(count);
    switch (host) {
    case HostOrder::appends:
        for (int i = 0; i < count; ++i) {
            plan.ids << numbered(prefix, i + 1, digits);
            plan.order << i;
        }
        return plan;
    case HostOrder::prepends:
        // Numbered from the right, so a row that grows or shrinks keeps its right end's ids.
        for (int i = 0; i < count; ++i)
            plan.ids << numbered(prefix, count - i, digits);
        for (int i = count - 1; i >= 0; --i)
            plan.order << i;
        return plan;
    case HostOrder::remembers:
        break;
    }
    QStringList ours;
    int highest = 0;
    // Only ids with the prefix and a numeric rest count, each once, in remembered order; the
    // highest number is tracked so that new ids never repeat one.
    for (const QString &id : remembered) {
        if (!id.startsWith(prefix))
            continue;
        bool isNumber = false;
        const int number = id.mid(prefix.size()).toInt(&isNumber);
        if (!isNumber || ours.contains(id))
            continue;
        ours << id;
        highest = std::max(highest, number);
    }
    // Example: remembered [x, p04, p07], count 3: ours is p04, p07, highest 7, known 2, fresh 1,
    // so ids are p08, p04, p07 and order 1, 2, 0.
    const int known = std::min(count, static_cast<int>(ours.size()));
    const int fresh = count - known;
    // The known ids keep their places at the right, in the host's order; new ids in front of
    // them, the leftmost learnt last.
    const int freshDigits = digitsFor(highest + fresh);
    // The leftmost fresh position gets the highest number and registers last, so the host puts it
    // in front.
    for (int i = 0; i < fresh; ++i)
        plan.ids << numbered(prefix, highest + fresh - i, freshDigits);
    for (int i = 0; i < known; ++i) {
        plan.ids << ours[i];
        plan.order << fresh + i;
    }
    for (int i = fresh - 1; i >= 0; --i)
        plan.order << i;
    return plan;
}

QList<int> keptPositions(const QStringList &previous, const QStringList &ids, HostOrder host)
{
    QList<int> kept;
    switch (host) {
    case HostOrder::appends:
        // The longest common first part; it stops at the first difference.
        for (int i = 0; i < std::min(previous.size(), ids.size()) && previous[i] == ids[i]; ++i)
            kept << i;
        break;
    case HostOrder::prepends:
        // The longest common last part, walked from both ends; prepend keeps the positions
        // ascending.
        for (qsizetype p = previous.size() - 1, i = ids.size() - 1; p >= 0 && i >= 0 && previous[p] == ids[i];
             --p, --i)
            kept.prepend(static_cast<int>(i));
        break;
    case HostOrder::remembers:
        // Any shared id stays, wherever it stood before.
        for (int i = 0; i < ids.size(); ++i)
            if (previous.contains(ids[i]))
                kept << i;
        break;
    }
    return kept;
}

bool shownInOrder(const QStringList &shown, const QStringList &ids)
{
    // Others' ids and repeats are dropped before the comparison, so only the order and
    // completeness of the row's ids matter.
    QStringList ours;
    for (const QString &id : shown)
        if (ids.contains(id) && !ours.contains(id))
            ours << id;
    return ours == ids;
}

QList<int> positionsToRegisterAgain(const QStringList &ids, const QList<int> &missing,
                                    const std::optional<QStringList> &shown, HostOrder host)
{
    const auto count = static_cast<int>(ids.size());
    int placedAtRight = 0;
    if (host == HostOrder::prepends && shown) {
        QStringList ours;
        for (const QString &id : *shown)
            if (ids.contains(id))
                ours << id;
        // Counts the row's last ids that already stand at the host's right end in row order: ids
        // a, b, c shown as b, a, c give 1.
        while (placedAtRight < std::min(ours.size(), ids.size()) &&
               ours[ours.size() - 1 - placedAtRight] == ids[ids.size() - 1 - placedAtRight])
            ++placedAtRight;
    }
    QList<int> again;
    // Nothing is missing and every item stands in place, so none registers again.
    if (missing.isEmpty() && placedAtRight == count)
        return again;
    // Appending hosts register again from the lowest missing position to the end.
    const int first = missing.isEmpty() ? count : *std::min_element(missing.cbegin(), missing.cend());
    // Prepending hosts register again up to the larger of the highest missing position and the one
    // before the placed right end: in the example above, positions 0 and 1.
    const int last = std::max(missing.isEmpty() ? -1 : *std::max_element(missing.cbegin(), missing.cend()),
                              host == HostOrder::prepends ? count - 1 - placedAtRight : -1);
    for (int i = 0; i < count; ++i)
        if ((host == HostOrder::appends && i >= first) || (host == HostOrder::prepends && i <= last) ||
            (host == HostOrder::remembers && missing.contains(i)))
            again << i;
    return again;
}

} // namespace nookly
