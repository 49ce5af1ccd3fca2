#include "platform/StatusNotifierOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nookly {
namespace {

// What a host that puts every id it learns at the front of its list shows, once the plan has
// registered; `remembered` is its list before.
QStringList shownByRememberingHost(QStringList remembered, const RegistrationPlan &plan)
{
    for (const int position : plan.order)
        if (!remembered.contains(plan.ids[position]))
            remembered.prepend(plan.ids[position]);
    QStringList shown;
    for (const QString &id : remembered)
        if (plan.ids.contains(id))
            shown << id;
    return shown;
}

TEST(StatusNotifierOrder, HostsThatShowWhatTheyLearnGetSortedIdsLeftToRight)
{
    const RegistrationPlan plan = registrationPlan(3, std::nullopt, QStringLiteral("n-"));
    EXPECT_EQ(plan.ids,
              (QStringList{QStringLiteral("n-01"), QStringLiteral("n-02"), QStringLiteral("n-03")}));
    EXPECT_EQ(plan.order, (QList<int>{0, 1, 2}));
    EXPECT_EQ(registrationPlan(120, std::nullopt, QStringLiteral("n-")).ids.front(), QStringLiteral("n-001"));
}

TEST(StatusNotifierOrder, AHostThatRemembersIdsShowsTheRowInOrderWhateverItKnew)
{
    const QString p = QStringLiteral("n-");
    const QList<QStringList> histories{
        {},
        {QStringLiteral("other"), QStringLiteral("n-03"), QStringLiteral("n-02"), QStringLiteral("n-01")},
        {QStringLiteral("n-01"), QStringLiteral("n-02")},
        {QStringLiteral("n-09"), QStringLiteral("x"), QStringLiteral("n-04"), QStringLiteral("n-07"),
         QStringLiteral("n-02"), QStringLiteral("n-05"), QStringLiteral("n-01"), QStringLiteral("n-03")},
    };
    for (const QStringList &history : histories) {
        QStringList remembered = history;
        // Rows of changing length, one after another, as the host's list grows.
        for (const int count : {3, 5, 2, 7, 7, 1}) {
            const RegistrationPlan plan = registrationPlan(count, remembered, p);
            ASSERT_EQ(plan.ids.size(), count);
            ASSERT_EQ(plan.order.size(), count);
            QStringList unique = plan.ids;
            EXPECT_EQ(unique.removeDuplicates(), 0);
            const QStringList shown = shownByRememberingHost(remembered, plan);
            EXPECT_EQ(shown, plan.ids) << history.join(QLatin1Char(',')).toStdString() << " / " << count;
            for (const int position : plan.order)
                if (!remembered.contains(plan.ids[position]))
                    remembered.prepend(plan.ids[position]);
        }
    }
}

} // namespace
} // namespace nookly
