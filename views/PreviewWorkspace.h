#pragma once

#include "library/SessionStore.h"
#include "platform/OncePerTurn.h"

#include <QList>
#include <QWidget>
#include <optional>

class QStackedLayout;

namespace nookly {

class ControlPanelState;
class EmptyPreview;
class FocusedPreview;
class NooklyModel;

// The main window's centre column. It follows the model's focus: the focused icon in the mock
// bars and the pixel inspection, or, while nothing is focused, the invitation and the recent
// sessions.
//
// The recent sessions are read from the history file only when the empty state comes into view
// and when the session history sheet closes while it is in view; never while an icon is focused.
class PreviewWorkspace : public QWidget {
    Q_OBJECT

  public:
    PreviewWorkspace(NooklyModel &model, ControlPanelState &panelState, QWidget *parent = nullptr);

    enum class State { focused, empty };
    State state() const { return state_.value_or(State::empty); }
    const QList<SessionRecord> &recentSessions() const { return recentSessions_; }

    // "载入示例": the demo icons beside the application, as one recorded session; nothing when
    // there are none.
    void loadSampleIcons();

  private:
    // Shows the state the focus asks for; true when that reloaded the sessions.
    bool refresh();
    void makeFocusedPreview();
    void showStartupChanged();
    void reloadSessions();

    NooklyModel &model_;
    ControlPanelState &panelState_;
    QStackedLayout *stack_;
    FocusedPreview *focused_ = nullptr; // made at the first focus
    EmptyPreview *empty_;
    std::optional<State> state_; // none until the first refresh chooses
    bool showStartup_;
    QList<SessionRecord> recentSessions_;
    OncePerTurn refreshSoon_{this, [this] { static_cast<void>(refresh()); }};
    OncePerTurn startupSoon_{this, [this] { showStartupChanged(); }};
};

} // namespace nookly
