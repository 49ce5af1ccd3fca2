#pragma once

#include "platform/OncePerTurn.h"

#include <QObject>

#include <array>

class QAction;

namespace nookly {

class Alerts;
class ControlPanelState;
class NooklyModel;

// The commands of the File, Edit and View menus that act on the icon library. Each command
// calls the model, rewrites the list in place, or asks the main window for a sheet through
// ControlPanelState; it never opens a sheet itself.
//
// The commands are QActions owned here, with their titles and shortcuts; the menus only place
// them. Their enabled states and the batch item's title follow the library after every change
// (recomputed once per event-loop turn after the model announces one), so a shortcut never
// reaches a command that does not apply.
class ToolbarCoordinator : public QObject {
    Q_OBJECT

  public:
    enum class Command {
        addFiles,
        addFolder,
        showProjects,
        exportFocused,
        showBatch,
        selectNoneCandidates,
        selectInvertCandidates,
        sortNameAsc,
        sortNameDesc,
        reverseOrder,
        clearAll,
    };
    static constexpr std::size_t commandCount = 11;

    ToolbarCoordinator(NooklyModel &model, ControlPanelState &panelState, Alerts &alerts,
                       QObject *parent = nullptr);

    QAction *action(Command command) const;

    void addFiles();
    void addFolder();
    void showProjects();
    void exportFocused();
    void showBatch();
    void selectNoneCandidates();
    void selectInvertCandidates();
    void sortNameAsc();
    void sortNameDesc();
    void reverseOrder();
    void clearAll();

    // Brings the enabled states and the batch title in line with the library now.
    void validate();

  private:
    void makeActions();
    void sortCandidatesByName(bool ascending);

    NooklyModel &model_;
    ControlPanelState &panelState_;
    Alerts &alerts_;
    std::array<QAction *, commandCount> actions_{};
    OncePerTurn validation_{this, [this] { validate(); }};
};

} // namespace nookly
