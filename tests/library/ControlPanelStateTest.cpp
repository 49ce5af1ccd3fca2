/*
 * Checks ControlPanelState, which holds two flags and two optional candidates. A fresh state has
 * all four cleared. Each setter emits objectWillChange with the field it writes before storing the
 * value, even when the value does not change. isSet reads any field as set or cleared, so the
 * tests can loop over fields.
 */
#include "library/ControlPanelState.h"

#include <QList>
#include <gtest/gtest.h>

#include <functional>

namespace nookly {
namespace {

using Field = ControlPanelState::Field;

// Gives the candidate fresh, distinct ids and a name, enough to count as a real value.
IconCandidate candidateNamed(const QString &name)
{
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = QUuid::createUuid();
    candidate.displayName = name;
    return candidate;
}

// Whether the field of `field` holds a value other than its cleared one.
bool isSet(const ControlPanelState &state, Field field)
{
    switch (field) {
    case Field::showBatch:
        return state.showBatch();
    case Field::showStartup:
        return state.showStartup();
    case Field::exportCandidate:
        return state.exportCandidate().has_value();
    case Field::vectorizeSource:
        return state.vectorizeSource().has_value();
    }
    // Only a field value outside the named cases reaches here, and it is treated as cleared.
    return false;
}

TEST(ControlPanelStateTest, StartsCleared)
{
    const ControlPanelState state;
    for (Field field : {Field::showBatch, Field::showStartup, Field::exportCandidate, Field::vectorizeSource})
        EXPECT_FALSE(isSet(state, field)) << static_cast<int>(field);
}

TEST(ControlPanelStateTest, EveryWriteIsAnnouncedOnceBeforeTheValueChanges)
{
    const IconCandidate icon = candidateNamed(QStringLiteral("Icon"));
    struct Case {
        Field field;
        std::function<void(ControlPanelState &)> set;
    };
    const QList<Case> cases = {
        {Field::showBatch, [](ControlPanelState &s) { s.setShowBatch(true); }},
        {Field::showStartup, [](ControlPanelState &s) { s.setShowStartup(true); }},
        {Field::exportCandidate, [&](ControlPanelState &s) { s.setExportCandidate(icon); }},
        {Field::vectorizeSource, [&](ControlPanelState &s) { s.setVectorizeSource(icon); }},
    };
    for (const Case &c : cases) {
        ControlPanelState state;
        QList<Field> announced;
        QList<bool> setAtAnnouncement;
        // The slot records, at each emission, whether the field already held a value. The expected
        // false then true shows that the signal comes before the store on the first write.
        QObject::connect(&state, &ControlPanelState::objectWillChange, [&](Field field) {
            announced.append(field);
            setAtAnnouncement.append(isSet(state, field));
        });

        c.set(state);
        EXPECT_TRUE(isSet(state, c.field));
        // The same value again is still a write, and still announced.
        c.set(state);

        EXPECT_EQ(announced, QList<Field>({c.field, c.field})) << static_cast<int>(c.field);
        EXPECT_EQ(setAtAnnouncement, QList<bool>({false, true})) << static_cast<int>(c.field);
    }
}

// Setting nullopt must drop the stored candidate rather than keep the last one.
TEST(ControlPanelStateTest, ClearingAnItemKeepsNoCandidate)
{
    ControlPanelState state;
    state.setExportCandidate(candidateNamed(QStringLiteral("A")));
    state.setExportCandidate(std::nullopt);
    EXPECT_FALSE(state.exportCandidate().has_value());
}

} // namespace
} // namespace nookly
