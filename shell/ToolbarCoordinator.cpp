/*
 * Creates one QAction per Command from a table of titles, shortcuts and member slots, and stores
 * each action at its command's index. Each trigger goes to a small handler that changes the model
 * or sets a flag in ControlPanelState. validate derives the enabled states and the batch title
 * from the number of candidates, the selection and the focus. It runs once at construction and
 * then once per event-loop turn after any model change announcement. Sorting and reversing copy
 * the candidate list, reorder the copy and write it back whole.
 */
#include "shell/ToolbarCoordinator.h"

#include "library/ControlPanelState.h"
#include "library/NaturalOrder.h"
#include "library/NooklyModel.h"
#include "platform/Alerts.h"
#include "platform/Text.h"

#include <QAction>
#include <QCollator>
#include <QKeySequence>

#include <algorithm>

namespace nookly {

namespace {
std::size_t indexOf(ToolbarCoordinator::Command command)
{
    // Commands are numbered from zero in declaration order, so a command's value indexes actions_
    // directly.
    return static_cast<std::size_t>(command);
}
} // namespace

ToolbarCoordinator::ToolbarCoordinator(NooklyModel &model, ControlPanelState &panelState, Alerts &alerts,
                                       QObject *parent)
    : QObject(parent), model_(model), panelState_(panelState), alerts_(alerts)
{
    makeActions();
    // The announcement comes before the write; the states are computed once the write is done
    // and every other write of the same operation has been made.
    connect(&model_, &NooklyModel::objectWillChange, this, [this] { validation_.schedule(); });
    validate();
}

QAction *ToolbarCoordinator::action(Command command) const
{
    // std::array::at throws std::out_of_range for an index at or past commandCount.
    return actions_.at(indexOf(command));
}

void ToolbarCoordinator::makeActions()
{
    struct Entry {
        Command command;
        const char *title;
        QKeySequence shortcut;
        // A pointer to a parameterless member function; connecting it to triggered drops that
        // signal's bool argument.
        void (ToolbarCoordinator::*slot)();
    };
    // Titles are only marked for translation here and are translated when each action is made.
    // Table order does not matter, because each action is stored at its own command's index.
    const Entry entries[] = {
        {Command::addFiles, NOOKLY_TEXT_NOOP("添加文件…"), QKeySequence(Qt::CTRL | Qt::Key_O),
         &ToolbarCoordinator::addFiles},
        {Command::addFolder, NOOKLY_TEXT_NOOP("添加文件夹…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         &ToolbarCoordinator::addFolder},
        {Command::showProjects, NOOKLY_TEXT_NOOP("会话历史…"), {}, &ToolbarCoordinator::showProjects},
        {Command::exportFocused, NOOKLY_TEXT_NOOP("导出当前项…"), QKeySequence(Qt::CTRL | Qt::Key_E),
         &ToolbarCoordinator::exportFocused},
        {Command::showBatch, NOOKLY_TEXT_NOOP("导出所选图标…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &ToolbarCoordinator::showBatch},
        {Command::selectNoneCandidates, NOOKLY_TEXT_NOOP("取消全选"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &ToolbarCoordinator::selectNoneCandidates},
        {Command::selectInvertCandidates,
         NOOKLY_TEXT_NOOP("反选"),
         {},
         &ToolbarCoordinator::selectInvertCandidates},
        {Command::sortNameAsc, NOOKLY_TEXT_NOOP("按名称升序"), {}, &ToolbarCoordinator::sortNameAsc},
        {Command::sortNameDesc, NOOKLY_TEXT_NOOP("按名称降序"), {}, &ToolbarCoordinator::sortNameDesc},
        {Command::reverseOrder, NOOKLY_TEXT_NOOP("反转顺序"), {}, &ToolbarCoordinator::reverseOrder},
        {Command::clearAll, NOOKLY_TEXT_NOOP("移除所有图标…"), {}, &ToolbarCoordinator::clearAll},
    };
    // Fails the build when the table's length differs from commandCount.
    static_assert(std::size(entries) == commandCount);
    for (const Entry &entry : entries) {
        auto *action = new QAction(text(entry.title), this);
        action->setShortcut(entry.shortcut);
        // Names such as command.3 for exportFocused identify an action by its enum value.
        action->setObjectName(QStringLiteral("command.%1").arg(static_cast<int>(entry.command)));
        connect(action, &QAction::triggered, this, entry.slot);
        actions_.at(indexOf(entry.command)) = action;
    }
    action(Command::clearAll)->setToolTip(text("移除所有已载入图标（不删除磁盘文件）"));
}

void ToolbarCoordinator::validate()
{
    const qsizetype count = model_.candidates().size();
    const qsizetype checked = model_.selectedIDs().size();
    const std::optional<QUuid> &focused = model_.focusedID();

    // Export is enabled only when a focus exists and still resolves to a candidate, so a stale
    // focus ID disables it.
    action(Command::exportFocused)->setEnabled(focused && model_.candidate(*focused).has_value());

    QAction *batch = action(Command::showBatch);
    // With nothing checked the title has no count. With 3 checked the count goes both to text()
    // and into the %lld placeholder.
    batch->setText(checked == 0
                       ? text("导出所选图标…")
                       : format(text("导出所选 %lld 个图标…", checked), {static_cast<qint64>(checked)}));
    batch->setEnabled(checked > 0);

    // Selecting and clearing need at least one candidate; the ordering commands need two, since a
    // single item has no order to change.
    for (Command command :
         {Command::selectNoneCandidates, Command::selectInvertCandidates, Command::clearAll})
        action(command)->setEnabled(count > 0);
    for (Command command : {Command::sortNameAsc, Command::sortNameDesc, Command::reverseOrder})
        action(command)->setEnabled(count > 1);
}

void ToolbarCoordinator::addFiles()
{
    model_.chooseFiles();
}

void ToolbarCoordinator::addFolder()
{
    model_.chooseFolder();
}

void ToolbarCoordinator::showProjects()
{
    panelState_.setShowStartup(true);
}

void ToolbarCoordinator::exportFocused()
{
    const std::optional<QUuid> &focused = model_.focusedID();
    // An absent or stale focus passes nullopt to the panel state.
    panelState_.setExportCandidate(focused ? model_.candidate(*focused) : std::nullopt);
}

void ToolbarCoordinator::showBatch()
{
    panelState_.setShowBatch(true);
}

void ToolbarCoordinator::selectNoneCandidates()
{
    model_.setSelectedIDs({});
    model_.syncFocus();
}

void ToolbarCoordinator::selectInvertCandidates()
{
    model_.invertSelection();
}

void ToolbarCoordinator::sortNameAsc()
{
    sortCandidatesByName(true);
}

void ToolbarCoordinator::sortNameDesc()
{
    sortCandidatesByName(false);
}

void ToolbarCoordinator::reverseOrder()
{
    QList<IconCandidate> list = model_.candidates();
    std::reverse(list.begin(), list.end());
    model_.setCandidates(std::move(list));
}

void ToolbarCoordinator::clearAll()
{
    // An empty library returns here without showing the dialog.
    if (model_.candidates().isEmpty())
        return;
    AlertRequest request;
    request.message = text("移除所有图标？");
    request.informativeText = text("将清空已载入的图标列表（不会删除磁盘文件）。");
    request.buttons = {text("移除"), text("取消")};
    // Button 0 is Remove and button 1 is Cancel, which is marked as the cancel button; only answer
    // 0 removes everything.
    request.cancelButton = 1;
    if (alerts_.run(request) == 0)
        model_.removeAll();
}

void ToolbarCoordinator::sortCandidatesByName(bool ascending)
{
    QCollator collator;
    // The collator handed to naturalCompare ignores case.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<IconCandidate> list = model_.candidates();
    // Stable, and equal names never move past each other in either direction, so a source and
    // the candidates derived from it (which share its name) keep their order.
    std::stable_sort(list.begin(), list.end(), [&](const IconCandidate &a, const IconCandidate &b) {
        const int order = naturalCompare(a.displayName, b.displayName, collator);
        // Descending order tests order > 0 instead of negating the ascending test, so ties give
        // false in both directions and stable_sort leaves them in place.
        return ascending ? order < 0 : order > 0;
    });
    model_.setCandidates(std::move(list));
}

} // namespace nookly
