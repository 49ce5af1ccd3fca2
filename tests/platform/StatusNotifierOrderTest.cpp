#include "platform/StatusNotifierOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nookly {
namespace {

// The host's list after it learnt the items registering in `order`: what it shows (or, for a
// host that remembers ids, every id it learnt, in the order it shows them).
QStringList learnt(HostOrder host, QStringList list, const RegistrationPlan &plan, const QList<int> &order)
{
    for (const int position : order) {
        const QString &id = plan.ids[position];
        if (list.contains(id))
            continue;
        if (host == HostOrder::appends)
            list.append(id);
        else
            list.prepend(id);
    }
    return list;
}

// The row's ids among `list`, in its order.
QStringList ofRow(const QStringList &list, const QStringList &ids)
{
    QStringList shown;
    for (const QString &id : list)
        if (ids.contains(id))
            shown << id;
    return shown;
}

TEST(StatusNotifierOrder, HostsThatShowWhatTheyLearnGetSortedIdsFromTheEndTheyGrowTowards)
{
    const QString p = QStringLiteral("n-");
    const RegistrationPlan appended = registrationPlan(3, HostOrder::appends, {}, p);
    EXPECT_EQ(appended.ids,
              (QStringList{QStringLiteral("n-01"), QStringLiteral("n-02"), QStringLiteral("n-03")}));
    EXPECT_EQ(appended.order, (QList<int>{0, 1, 2}));
    EXPECT_EQ(registrationPlan(120, HostOrder::appends, {}, p).ids.front(), QStringLiteral("n-001"));
    // A host that puts each new item at the left learns the row from its right end.
    const RegistrationPlan prepended = registrationPlan(3, HostOrder::prepends, {}, p);
    EXPECT_EQ(prepended.order, (QList<int>{2, 1, 0}));
    EXPECT_EQ(learnt(HostOrder::prepends, {}, prepended, prepended.order), prepended.ids);
}

TEST(StatusNotifierOrder, EveryHostShowsRowsOfChangingLengthInOrder)
{
    const QString p = QStringLiteral("n-");
    struct Case {
        HostOrder host;
        QStringList before; // what a remembering host knew already
    };
    const QList<Case> cases{
        {HostOrder::appends, {}},
        {HostOrder::prepends, {}},
        {HostOrder::remembers, {}},
        {HostOrder::remembers,
         {QStringLiteral("other"), QStringLiteral("n-03"), QStringLiteral("n-02"), QStringLiteral("n-01")}},
        {HostOrder::remembers, {QStringLiteral("n-01"), QStringLiteral("n-02")}},
        {HostOrder::remembers,
         {QStringLiteral("n-09"), QStringLiteral("x"), QStringLiteral("n-04"), QStringLiteral("n-07"),
          QStringLiteral("n-02"), QStringLiteral("n-05"), QStringLiteral("n-01"), QStringLiteral("n-03")}},
    };
    for (const Case &c : cases) {
        const bool remembers = c.host == HostOrder::remembers;
        QStringList list = c.before;
        QStringList registered;
        for (const int count : {3, 5, 2, 7, 7, 1, 4}) {
            const RegistrationPlan plan = registrationPlan(count, c.host, list, p);
            ASSERT_EQ(plan.ids.size(), count);
            QStringList unique = plan.ids;
            EXPECT_EQ(unique.removeDuplicates(), 0);
            // Items kept stay registered; the rest of the old row goes before the new registers.
            const QList<int> kept = keptPositions(registered, plan.ids, c.host);
            QList<int> order;
            for (const int position : plan.order)
                if (!kept.contains(position))
                    order << position;
            if (!remembers) {
                QStringList keptIds;
                for (const int k : kept)
                    keptIds << plan.ids[k];
                list = ofRow(list, keptIds);
            }
            list = learnt(c.host, list, plan, order);
            EXPECT_EQ(ofRow(list, plan.ids), plan.ids)
                << int(c.host) << " " << c.before.join(QLatin1Char(',')).toStdString() << " / " << count;
            EXPECT_TRUE(shownInOrder(list, plan.ids));
            registered = plan.ids;
        }
    }
}

TEST(StatusNotifierOrder, KeepsOnlyItemsTheHostShowsWhereTheNewRowNeedsThem)
{
    const auto ids = [](std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list << QLatin1String(name);
        return list;
    };
    EXPECT_EQ(keptPositions(ids({"a", "b", "c"}), ids({"a", "b", "d", "e"}), HostOrder::appends),
              (QList<int>{0, 1}));
    EXPECT_EQ(keptPositions(ids({"a", "b", "c"}), ids({"b", "c"}), HostOrder::appends), QList<int>{});
    EXPECT_EQ(keptPositions(ids({"c", "b", "a"}), ids({"e", "d", "b", "a"}), HostOrder::prepends),
              (QList<int>{2, 3}));
    EXPECT_EQ(keptPositions(ids({"x", "a"}), ids({"a", "y"}), HostOrder::remembers), (QList<int>{0}));
    EXPECT_TRUE(shownInOrder(ids({"o", "a", "p", "b"}), ids({"a", "b"})));
    EXPECT_FALSE(shownInOrder(ids({"b", "a"}), ids({"a", "b"})));
    EXPECT_FALSE(shownInOrder(ids({"a"}), ids({"a", "b"})));
}

TEST(StatusNotifierOrder, RegistersAgainWhatIsMissingAndWhatMustStandAfterIt)
{
    const QStringList row{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const auto shown = [](const char *ids) {
        QStringList list;
        for (const char *id = ids; *id; ++id)
            list << QString(QLatin1Char(*id));
        return std::optional<QStringList>(list);
    };
    struct Row {
        const char *label;
        HostOrder host;
        QList<int> missing;
        std::optional<QStringList> shown;
        QList<int> again;
    };
    const Row rows[] = {
        {"appends, all there", HostOrder::appends, {}, std::nullopt, {}},
        {"appends, one missing: it and all after it", HostOrder::appends, {1}, std::nullopt, {1, 2, 3}},
        {"remembers: only the missing", HostOrder::remembers, {0, 2}, shown("bd"), {0, 2}},
        {"prepends, in order", HostOrder::prepends, {}, shown("xabcd"), {}},
        {"prepends, the right end in order stays", HostOrder::prepends, {}, shown("bacd"), {0, 1}},
        {"prepends, reversed: all", HostOrder::prepends, {}, shown("dcba"), {0, 1, 2, 3}},
        {"prepends, one missing on the left", HostOrder::prepends, {0}, shown("bcd"), {0}},
        {"prepends, one missing on the right: all", HostOrder::prepends, {3}, shown("abc"), {0, 1, 2, 3}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(positionsToRegisterAgain(row, r.missing, r.shown, r.host), r.again);
    }
}

} // namespace
} // namespace nookly
