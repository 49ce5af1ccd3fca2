/*
 * Checks ToolbarCoordinator's commands against a real model, a control panel state and scripted
 * alerts. The commands covered are sorting and reversing, the check-mark commands, the
 * confirmation before clearing, the fields that open sheets, and whether each command's action is
 * enabled. Candidates are made from names with a test helper, and results are read back as names
 * and ids in library order. The actions' enabled state is updated through queued events, so tests
 * process pending events before reading it.
 */
#include "shell/ToolbarCoordinator.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "shell/ShellFakes.h"

#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using Command = ToolbarCoordinator::Command;

class ToolbarCoordinatorTest : public ::testing::Test {
  protected:
    // Sets the library to candidates of these names, in this order, none checked.
    void load(const QStringList &names)
    {
        QList<IconCandidate> list;
        for (const QString &name : names)
            list.append(test::bitmapCandidate(name));
        model.setCandidates(list);
    }

    QStringList names() const
    {
        QStringList result;
        for (const IconCandidate &c : model.candidates())
            result.append(c.displayName);
        return result;
    }

    QUuid idAt(qsizetype index) const { return model.candidates().at(index).id; }

    // Lets the queued validation run.
    static void settle() { QCoreApplication::processEvents(); }

    NooklyModel model;
    ControlPanelState panelState;
    test::ScriptedAlerts alerts;
    // Declared last, so it is constructed after the three objects it is given.
    ToolbarCoordinator coordinator{model, panelState, alerts};
};

TEST_F(ToolbarCoordinatorTest, SortsByNameNaturallyAndStablyInBothDirections)
{
    // "Icon" and its vectorised candidate share the name; the derived one stands second.
    const IconCandidate source = test::bitmapCandidate(QStringLiteral("Icon"));
    const IconCandidate derived = test::bitmapCandidate(QStringLiteral("Icon"), source);
    model.setCandidates({test::bitmapCandidate(QStringLiteral("Icon10")), source,
                         test::bitmapCandidate(QStringLiteral("icon2")), derived,
                         test::bitmapCandidate(QStringLiteral("Icon1"))});

    // Natural order compares digit runs as numbers, so Icon1, icon2 and Icon10 follow each other,
    // and case does not decide their order. The two equal names keep their previous relative
    // order.
    coordinator.sortNameAsc();
    EXPECT_EQ(names(), QStringList({"Icon", "Icon", "Icon1", "icon2", "Icon10"}));
    EXPECT_EQ(idAt(0), source.id);
    EXPECT_EQ(idAt(1), derived.id);

    // Descending reverses the name order but not the tie: source still comes before derived, now
    // at positions 3 and 4.
    coordinator.sortNameDesc();
    EXPECT_EQ(names(), QStringList({"Icon10", "icon2", "Icon1", "Icon", "Icon"}));
    EXPECT_EQ(idAt(3), source.id);
    EXPECT_EQ(idAt(4), derived.id);
}

TEST_F(ToolbarCoordinatorTest, ReorderingKeepsChecksAndFocusAndWritesTheListOnce)
{
    load({"b", "c", "a"});
    model.setChecked(true, idAt(0));
    model.setChecked(true, idAt(1));
    model.focus(idAt(1));
    const QSet<QUuid> checked = model.selectedIDs();
    const std::optional<QUuid> focused = model.focusedID();

    // Records every change announcement so the test can count how often the list is written.
    QList<NooklyModel::Field> announced;
    QObject::connect(&model, &NooklyModel::objectWillChange,
                     [&](NooklyModel::Field field) { announced.append(field); });
    coordinator.sortNameAsc();
    EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
    coordinator.reverseOrder();
    EXPECT_EQ(names(), QStringList({"c", "b", "a"}));

    // There is exactly one candidates write per command, and none for checks or focus.
    EXPECT_EQ(announced,
              QList<NooklyModel::Field>({NooklyModel::Field::candidates, NooklyModel::Field::candidates}));
    // Checks and focus follow ids, not positions, so reordering leaves them as they were.
    EXPECT_EQ(model.selectedIDs(), checked);
    EXPECT_EQ(model.focusedID(), focused);
}

TEST_F(ToolbarCoordinatorTest, SelectNoneClearsChecksAndFocusAndInvertFlipsThem)
{
    load({"a", "b", "c"});
    model.setChecked(true, idAt(0));
    model.focus(idAt(0));

    // Inverting turns the checks {a} into {b, c}.
    coordinator.selectInvertCandidates();
    EXPECT_EQ(model.selectedIDs(), QSet<QUuid>({idAt(1), idAt(2)}));

    coordinator.selectNoneCandidates();
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    // Focus is dropped together with the checks.
    EXPECT_FALSE(model.focusedID().has_value());
}

TEST_F(ToolbarCoordinatorTest, ClearAllRemovesOnlyWhenTheFirstButtonAnswers)
{
    struct Case {
        std::optional<qsizetype> answer;
        bool removed;
    };
    // Answer 0 is the first button and removes the icons. Answer 1 is the cancel button, and no
    // answer at all also leaves the library as it was.
    for (const Case &c : {Case{0, true}, Case{1, false}, Case{std::nullopt, false}}) {
        // The library is reloaded in each case, because the first case empties it.
        load({"a", "b"});
        alerts.requests.clear();
        alerts.answer = c.answer;

        coordinator.clearAll();

        ASSERT_EQ(alerts.requests.size(), 1);
        const AlertRequest &request = alerts.requests.first();
        EXPECT_EQ(request.message, QStringLiteral("移除所有图标？"));
        EXPECT_EQ(request.informativeText, QStringLiteral("将清空已载入的图标列表（不会删除磁盘文件）。"));
        EXPECT_EQ(request.buttons, QStringList({"移除", "取消"}));
        // The second button is the one marked as cancel.
        EXPECT_EQ(request.cancelButton, 1);
        EXPECT_EQ(model.candidates().isEmpty(), c.removed) << (c.answer ? *c.answer : -1);
    }
}

TEST_F(ToolbarCoordinatorTest, ClearAllOnAnEmptyLibraryAsksNothing)
{
    // With no candidates, no confirmation is asked for.
    coordinator.clearAll();
    EXPECT_TRUE(alerts.requests.isEmpty());
}

TEST_F(ToolbarCoordinatorTest, SheetCommandsOnlySetTheirFields)
{
    load({"a", "b"});
    coordinator.showBatch();
    coordinator.showProjects();
    EXPECT_TRUE(panelState.showBatch());
    // showProjects sets the startup field.
    EXPECT_TRUE(panelState.showStartup());

    model.setChecked(true, idAt(1));
    model.focus(idAt(1));
    // Export takes the focused candidate, here b.
    coordinator.exportFocused();
    ASSERT_TRUE(panelState.exportCandidate().has_value());
    EXPECT_EQ(panelState.exportCandidate()->id, idAt(1));

    // With nothing focused the field is still written, to none.
    coordinator.selectNoneCandidates();
    int announcements = 0;
    QObject::connect(&panelState, &ControlPanelState::objectWillChange, [&] { ++announcements; });
    // The field goes from b to none, announced once.
    coordinator.exportFocused();
    EXPECT_EQ(announcements, 1);
    EXPECT_FALSE(panelState.exportCandidate().has_value());
}

TEST_F(ToolbarCoordinatorTest, ValidationFollowsTheLibraryAfterEveryChange)
{
    const auto enabled = [&](Command command) { return coordinator.action(command)->isEnabled(); };
    QAction *batch = coordinator.action(Command::showBatch);

    // Lets the first validation run on the empty library.
    settle();
    EXPECT_FALSE(enabled(Command::exportFocused));
    EXPECT_FALSE(enabled(Command::showBatch));
    EXPECT_EQ(batch->text(), QStringLiteral("导出所选图标…"));
    // With an empty library, every command that works on candidates is off.
    for (Command command : {Command::selectNoneCandidates, Command::selectInvertCandidates, Command::clearAll,
                            Command::sortNameAsc, Command::sortNameDesc, Command::reverseOrder})
        EXPECT_FALSE(enabled(command)) << static_cast<int>(command);
    // Adding files or a folder and opening projects need no candidates.
    for (Command command : {Command::addFiles, Command::addFolder, Command::showProjects})
        EXPECT_TRUE(enabled(command)) << static_cast<int>(command);

    load({"a"});
    settle();
    EXPECT_TRUE(enabled(Command::clearAll));
    EXPECT_TRUE(enabled(Command::selectInvertCandidates));
    // Sorting a single candidate is off.
    EXPECT_FALSE(enabled(Command::sortNameAsc));

    load({"a", "b", "c"});
    model.selectAll();
    settle();
    EXPECT_TRUE(enabled(Command::reverseOrder));
    EXPECT_TRUE(enabled(Command::showBatch));
    // The label counts the checked candidates.
    EXPECT_EQ(batch->text(), QStringLiteral("导出所选 3 个图标…"));
    EXPECT_TRUE(enabled(Command::exportFocused));

    // Nothing checked, so nothing focused: nothing to export.
    model.setSelectedIDs({});
    // syncFocus drops the focus now that nothing is checked.
    model.syncFocus();
    settle();
    EXPECT_FALSE(enabled(Command::exportFocused));
    EXPECT_FALSE(enabled(Command::showBatch));
    EXPECT_EQ(batch->text(), QStringLiteral("导出所选图标…"));
}

} // namespace
} // namespace nookly
