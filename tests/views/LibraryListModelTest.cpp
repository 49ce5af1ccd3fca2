#include "views/LibraryListModel.h"

#include "library/NooklyModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace nookly {
namespace {

IconCandidate candidate(int n)
{
    IconCandidate c;
    c.id = QUuid::createUuid();
    c.sourceID = c.id;
    c.displayName = QString::number(n);
    return c;
}

QStringList names(const QList<IconCandidate> &list)
{
    QStringList result;
    for (const IconCandidate &c : list)
        result.append(c.displayName);
    return result;
}

QStringList rowNames(const LibraryListModel &rows)
{
    QStringList result;
    for (int i = 0; i < rows.rowCount(); ++i)
        result.append(rows.candidate(i)->displayName);
    return result;
}

// Every kind of change the library sees, mixed at random, is told to the view as consistent row
// signals (the tester fails on any inconsistency) and ends with the rows in the model's order.
TEST(LibraryListModel, FollowsAnyChangeOfTheListWithoutAReset)
{
    NooklyModel model;
    LibraryListModel rows(model);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QRandomGenerator random(11);
    int next = 0;

    for (int round = 0; round < 300; ++round) {
        QList<IconCandidate> list = model.candidates();
        switch (random.bounded(5)) {
        case 0: { // append a few, as a load does
            const int count = 1 + int(random.bounded(4));
            for (int i = 0; i < count; ++i)
                list.append(candidate(next++));
            model.setCandidates(list);
            break;
        }
        case 1: // insert one in the middle, as a derived candidate is
            list.insert(list.isEmpty() ? 0 : random.bounded(list.size() + 1), candidate(next++));
            model.setCandidates(list);
            break;
        case 2: { // remove a scattered few
            QSet<QUuid> gone;
            for (const IconCandidate &c : list)
                if (random.bounded(4) == 0)
                    gone.insert(c.id);
            model.remove(gone);
            break;
        }
        case 3: // reverse, as the View menu does
            std::reverse(list.begin(), list.end());
            model.setCandidates(list);
            break;
        case 4: // drag one row
            if (!list.isEmpty())
                model.moveCandidates({random.bounded(list.size())}, random.bounded(list.size() + 1));
            break;
        }
        // Sometimes two changes come in one turn.
        if (random.bounded(3) == 0 && !model.candidates().isEmpty()) {
            QList<IconCandidate> again = model.candidates();
            again.removeAt(random.bounded(again.size()));
            again.prepend(candidate(next++));
            model.setCandidates(again);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(rowNames(rows), names(model.candidates())) << round;
    }
    EXPECT_EQ(resets.count(), 0);
}

} // namespace
} // namespace nookly
