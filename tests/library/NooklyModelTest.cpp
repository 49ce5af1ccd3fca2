/*
 * Checks that NooklyModel announces each write through objectWillChange in the order it makes it,
 * and keeps its checked set and focus in step with the candidate list. The fixture builds
 * candidates A, B and C, checks A and B, focuses A, and then clears the ModelRecorder, so
 * recorder.fields holds only what a test does afterwards. The table test calls SetUp again before
 * each case, so every case starts from that same state. Other tests cover the focus rule after
 * selection changes, list-ordered queries, where a derived candidate goes, queued observers, and
 * moving candidates.
 */
#include "library/NooklyModel.h"
#include "tests/library/ModelRecorder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

using namespace nookly;
using namespace nookly::test;
using namespace nookly::test::model;
using Field = NooklyModel::Field;

namespace {

// Each call makes a fresh id, and a fresh sourceID unless one is passed in. Candidates therefore
// share a source only when a test passes one explicitly, as the derivation test does for A's
// variants.
IconCandidate candidate(const QString &name, QUuid sourceID = QUuid::createUuid())
{
    IconCandidate c;
    c.id = QUuid::createUuid();
    c.sourceID = sourceID;
    // The url comes from the name alone, so two candidates named A get the same url. This is why
    // aPrime overrides its url to be told apart.
    c.url = QUrl::fromLocalFile("/icons/" + name + ".png");
    c.displayName = name;
    c.naturalPixelSize = QSizeF(16, 16);
    return c;
}

// A library of A, B, C with A and B checked and A focused.
class NooklyModelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        model.setCandidates({a, b, c});
        model.setSelectedIDs({a.id, b.id});
        model.focus(a.id);
        // Clearing last drops the writes that SetUp itself caused.
        recorder.clear();
    }

    // The index of the focused candidate, or -1 for none.
    qsizetype focusedIndex() const
    {
        if (!model.focusedID())
            return -1;
        for (qsizetype i = 0; i < model.candidates().size(); ++i) {
            if (model.candidates().at(i).id == *model.focusedID())
                return i;
        }
        // -2 marks a focused id that no candidate holds, so a stale focus fails every expectation,
        // since each expected value is an index or -1.
        return -2;
    }

    IconCandidate a = candidate("A"), b = candidate("B"), c = candidate("C");
    NooklyModel model;
    // Members initialize in declaration order, so model already exists when the recorder is built
    // from it.
    ModelRecorder recorder{model};
};

} // namespace

TEST_F(NooklyModelTest, EachOperationAnnouncesItsWritesInOrder)
{
    const QUuid unknown = QUuid::createUuid();
    struct Case {
        const char *name;
        std::function<void(NooklyModel &)> operation;
        QList<Field> fields;
        qsizetype focusedIndexAfter; // -1 for none
    };
    // Each case gives the fields it must announce, in order, and the focused index afterwards. For
    // "remove focused", A goes and focus moves to B, now at index 0. For "invert", {A,B} becomes
    // {C}, so focus moves to index 2. "remove set of unknown" still writes candidates and
    // selectedIDs, while "remove unknown id" writes nothing. "check checked" writes selectedIDs
    // even though the set is unchanged. "derive" inserts after B at index 2 and focuses the new
    // candidate.
    const Case cases[] = {
        {"remove focused",
         [&](NooklyModel &m) { m.remove(a.id); },
         {Field::candidates, Field::selectedIDs, Field::focusedID},
         0},
        {"remove unfocused",
         [&](NooklyModel &m) { m.remove(c.id); },
         {Field::candidates, Field::selectedIDs},
         0},
        {"remove at last",
         [](NooklyModel &m) { m.remove(qsizetype(2)); },
         {Field::candidates, Field::selectedIDs},
         0},
        {"remove at -1", [](NooklyModel &m) { m.remove(qsizetype(-1)); }, {}, 0},
        {"remove at count", [](NooklyModel &m) { m.remove(qsizetype(3)); }, {}, 0},
        {"remove unknown id", [&](NooklyModel &m) { m.remove(unknown); }, {}, 0},
        {"remove empty set", [](NooklyModel &m) { m.remove(QSet<QUuid>{}); }, {}, 0},
        {"remove set of unknown",
         [&](NooklyModel &m) { m.remove(QSet<QUuid>{unknown}); },
         {Field::candidates, Field::selectedIDs},
         0},
        {"remove checked set",
         [&](NooklyModel &m) {
             // With both checked candidates gone only C remains, unchecked, so focus becomes none.
             m.remove(QSet<QUuid>{a.id, b.id});
         },
         {Field::candidates, Field::selectedIDs, Field::focusedID},
         -1},
        {"remove all",
         [](NooklyModel &m) { m.removeAll(); },
         {Field::candidates, Field::selectedIDs, Field::focusedID},
         -1},
        {"select all", [](NooklyModel &m) { m.selectAll(); }, {Field::selectedIDs}, 0},
        {"invert", [](NooklyModel &m) { m.invertSelection(); }, {Field::selectedIDs, Field::focusedID}, 2},
        {"check unchecked", [&](NooklyModel &m) { m.setChecked(true, c.id); }, {Field::selectedIDs}, 0},
        {"check checked", [&](NooklyModel &m) { m.setChecked(true, a.id); }, {Field::selectedIDs}, 0},
        {"uncheck focused",
         [&](NooklyModel &m) { m.setChecked(false, a.id); },
         {Field::selectedIDs, Field::focusedID},
         1},
        {"check unknown", [&](NooklyModel &m) { m.setChecked(true, unknown); }, {}, 0},
        {"focus unchecked",
         [&](NooklyModel &m) { m.focus(c.id); },
         {Field::selectedIDs, Field::focusedID},
         2},
        {"focus unknown", [&](NooklyModel &m) { m.focus(unknown); }, {}, 0},
        {"derive",
         [&](NooklyModel &m) { m.addDerived(b.sourceID, Derivation::vectorized, {}, {}, {}); },
         {Field::candidates, Field::selectedIDs, Field::focusedID},
         2},
        {"derive unknown",
         [&](NooklyModel &m) { m.addDerived(unknown, Derivation::vectorized, {}, {}, {}); },
         {},
         0},
        {"sync focus", [](NooklyModel &m) { m.syncFocus(); }, {}, 0},
        {"settings", [](NooklyModel &m) { m.setSettings(m.settings()); }, {Field::settings}, 0},
        {"update settings",
         [](NooklyModel &m) { m.updateSettings([](PreviewSettings &) {}); },
         {Field::settings},
         0},
        {"queries and saving",
         [&](NooklyModel &m) {
             m.candidate(a.id);
             m.selectedCandidates();
             m.vectorCandidates();
             m.rasterCandidates();
             m.saveSettings();
         },
         {},
         0},
        {"add nothing", [](NooklyModel &m) { m.add({}); }, {}, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // TEST_F runs the fixture's SetUp only once, so each case resets the model and recorder by
        // hand.
        SetUp();
        test.operation(model);
        EXPECT_EQ(recorder.fields, test.fields);
        EXPECT_EQ(focusedIndex(), test.focusedIndexAfter);
    }
}

TEST_F(NooklyModelTest, EmptyingTheChecksLeavesTheFocusToSyncFocus)
{
    // Unchecking alone leaves focus on A although A is no longer checked. Only syncFocus applies
    // the rule.
    model.setSelectedIDs({});
    EXPECT_EQ(model.focusedID(), a.id);
    model.syncFocus();
    EXPECT_EQ(recorder.fields, (QList<Field>{Field::selectedIDs, Field::focusedID}));
    EXPECT_FALSE(model.focusedID());

    // With the focus already none, the rule still writes it once more.
    recorder.clear();
    model.syncFocus();
    EXPECT_EQ(recorder.fields, QList<Field>{Field::focusedID});
}

TEST_F(NooklyModelTest, SelectionChangesFollowTheFocusRule)
{
    // With nothing checked, inverting checks everything and focuses the first candidate.
    model.setSelectedIDs({});
    // Focus must be none here, so the next invert shows where the rule puts it.
    model.syncFocus();
    model.invertSelection();
    EXPECT_EQ(model.selectedIDs(), (QSet<QUuid>{a.id, b.id, c.id}));
    EXPECT_EQ(focusedIndex(), 0);

    // With everything checked it empties both.
    model.invertSelection();
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    EXPECT_FALSE(model.focusedID());

    // Removing the focused candidate with nothing else checked clears the focus.
    model.focus(b.id);
    // B was focused and nothing else is checked, so no candidate can take the focus.
    model.remove(b.id);
    EXPECT_FALSE(model.focusedID());
    EXPECT_EQ(model.candidates(), (QList<IconCandidate>{a, c}));

    model.removeAll();
    recorder.clear();
    // On an empty list, selectAll writes focusedID as well. In the table, with A focused and
    // checked, it writes only selectedIDs.
    model.selectAll();
    EXPECT_EQ(recorder.fields, (QList<Field>{Field::selectedIDs, Field::focusedID}));
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}

TEST_F(NooklyModelTest, QueriesKeepListOrder)
{
    IconCandidate vector = candidate("V");
    vector.derivation = Derivation::sourceVectorSVG;
    // The list is [C, V, A, B]. Only V, marked sourceVectorSVG, counts as vector. Results follow
    // list order, not the order of checking.
    model.setCandidates({c, vector, a, b});
    EXPECT_EQ(model.selectedCandidates(), (QList<IconCandidate>{a, b}));
    EXPECT_EQ(model.firstSelectedCandidates(1), QList<IconCandidate>{a});
    // A count above the number checked returns them all, and 0 or a negative count returns none.
    EXPECT_EQ(model.firstSelectedCandidates(std::numeric_limits<std::int64_t>::max()),
              (QList<IconCandidate>{a, b}));
    EXPECT_TRUE(model.firstSelectedCandidates(0).isEmpty());
    EXPECT_TRUE(model.firstSelectedCandidates(-1).isEmpty());
    EXPECT_EQ(model.vectorCandidates(), QList<IconCandidate>{vector});
    EXPECT_EQ(model.rasterCandidates(), (QList<IconCandidate>{c, a, b}));
    EXPECT_EQ(model.candidate(vector.id)->displayName, "V");
    EXPECT_FALSE(model.candidate(QUuid::createUuid()));
}

TEST_F(NooklyModelTest, DerivedCandidateJoinsTheFirstRunOfItsSource)
{
    // [A, B, A'] where A' shares A's source further down: the new one goes right after A.
    IconCandidate aPrime = candidate("A", a.sourceID);
    aPrime.url = QUrl::fromLocalFile("/elsewhere/A.png");
    IconCandidate aSecond = candidate("A", a.sourceID);
    struct Case {
        QList<IconCandidate> list;
        qsizetype insertedAt;
    };
    // The new candidate goes after the first run of candidates sharing A's source. In [A, B, A']
    // that is index 1, and in [A, A2, B, A'] it is index 2. In [B, C, A] it lands at the end,
    // index 3. In [A', A, B] it goes after A' and A at index 2, taking A' url.
    const Case cases[] = {
        {{a, b, aPrime}, 1},
        {{a, aSecond, b, aPrime}, 2},
        {{b, c, a}, 3},
        {{aPrime, a, b}, 2}, // copied from the first match, aPrime
    };
    for (const Case &test : cases) {
        model.setCandidates(test.list);
        const QByteArray pdf("%PDF"), svg("<svg/>");
        model.addDerived(a.sourceID, Derivation::vectorized, Image(), pdf, svg);
        ASSERT_EQ(model.candidates().size(), test.list.size() + 1);
        const IconCandidate &made = model.candidates().at(test.insertedAt);
        // The url comes from the first candidate with the source. That is the list's first entry
        // only in the last case.
        const IconCandidate &first = test.list.first().sourceID == a.sourceID ? test.list.first() : a;
        EXPECT_EQ(made.sourceID, a.sourceID);
        EXPECT_EQ(made.url, first.url);
        EXPECT_EQ(made.displayName, "A");
        EXPECT_EQ(made.derivation, Derivation::vectorized);
        EXPECT_EQ(made.vectorPDFData, pdf);
        EXPECT_EQ(made.vectorSVGData, svg);
        // A derived candidate carries no natural pixel size, unlike the 16x16 the helper gives.
        EXPECT_FALSE(made.naturalPixelSize);
        EXPECT_TRUE(model.selectedIDs().contains(made.id));
        EXPECT_EQ(model.focusedID(), made.id);
        EXPECT_EQ(helpText(made), "A \u00B7 已矢量化");
    }
}

TEST_F(NooklyModelTest, QueuedObserversSeeTheStateAfterTheOperation)
{
    QList<std::pair<Field, qsizetype>> seen;
    QObject::connect(
        &model, &NooklyModel::objectWillChange, &model,
        [&](Field field) {
            // The slot reads the model at delivery time, not at the moment the signal is emitted.
            seen.append({field, model.candidates().size()});
        },
        Qt::QueuedConnection);
    model.remove(a.id);
    // A queued connection delivers nothing until the event loop runs.
    EXPECT_TRUE(seen.isEmpty());
    QCoreApplication::processEvents();
    // All three deliveries see two candidates, because remove finished before any slot ran.
    EXPECT_EQ(seen, (QList<std::pair<Field, qsizetype>>{
                        {Field::candidates, 2}, {Field::selectedIDs, 2}, {Field::focusedID, 2}}));
}

TEST_F(NooklyModelTest, MovingCandidatesIsOneWriteThatKeepsChecksAndFocus)
{
    IconCandidate d = candidate("D");
    model.setCandidates({a, b, c, d});
    recorder.clear();
    const auto names = [this] {
        QString s;
        for (const IconCandidate &x : model.candidates())
            s += x.displayName;
        return s;
    };
    struct Case {
        QList<qsizetype> sources;
        qsizetype destination;
        QString expected;
    };
    // sources are offsets before the move, and destination is the gap before that offset. For
    // {2,0} to 1, A and C are taken in list order and placed before B, giving ACBD. For {0,2} to
    // 4, A and C go to the end after B and D.
    const Case cases[] = {
        {{3}, 0, "DABC"},           // the last to the top
        {{0}, 4, "BCDA"},           // the first to the end
        {{0, 2}, 4, "BDAC"},        // several keep their relative order
        {{2, 0}, 1, "ACBD"},        // given in any order; before B, which stood at 1
        {{1}, 1, "ABCD"},           // onto itself
        {{1, 1, 9, -1}, 3, "ACBD"}, // duplicates and offsets outside the list are ignored
    };
    for (const Case &c : cases) {
        // this->c is needed because the loop variable c hides the fixture's candidate c.
        model.setCandidates({a, b, this->c, d});
        recorder.clear();
        model.moveCandidates(c.sources, c.destination);
        EXPECT_EQ(names(), c.expected) << c.expected.toStdString();
        // Checks and focus follow ids, so reordering writes only the candidate list.
        EXPECT_EQ(recorder.fields, QList<Field>{Field::candidates});
        EXPECT_EQ(model.selectedIDs(), (QSet<QUuid>{a.id, b.id}));
        EXPECT_EQ(model.focusedID(), a.id);
    }
}
