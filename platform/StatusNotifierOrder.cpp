#include "platform/StatusNotifierOrder.h"

#include <algorithm>

namespace nookly {

namespace {

QString numbered(const QString &prefix, int number, int digits)
{
    return prefix + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

} // namespace

RegistrationPlan registrationPlan(int count, const std::optional<QStringList> &remembered,
                                  const QString &prefix)
{
    RegistrationPlan plan;
    count = std::max(0, count);
    const int digits = std::max(2, static_cast<int>(QString::number(count).size()));
    if (!remembered) {
        for (int i = 0; i < count; ++i) {
            plan.ids << numbered(prefix, i + 1, digits);
            plan.order << i;
        }
        return plan;
    }
    QStringList ours;
    int highest = 0;
    for (const QString &id : *remembered) {
        if (!id.startsWith(prefix))
            continue;
        bool isNumber = false;
        const int number = id.mid(prefix.size()).toInt(&isNumber);
        if (!isNumber || ours.contains(id))
            continue;
        ours << id;
        highest = std::max(highest, number);
    }
    const int known = std::min(count, static_cast<int>(ours.size()));
    const int fresh = count - known;
    // The known ids keep their places at the right, in the host's order; new ids in front of
    // them, the leftmost learnt last.
    for (int i = 0; i < fresh; ++i)
        plan.ids << numbered(prefix, highest + fresh - i, digits);
    for (int i = 0; i < known; ++i) {
        plan.ids << ours[i];
        plan.order << fresh + i;
    }
    for (int i = fresh - 1; i >= 0; --i)
        plan.order << i;
    return plan;
}

} // namespace nookly
