#pragma once

#include "library/SessionStore.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace nookly {

class ControlPanelState;
class NooklyModel;

// The workspace while nothing is focused: an invitation to add icons or load the samples, and
// below it the recent sessions as chips (up to three, newest first) with the way into the
// session history.
class EmptyPreview : public QWidget {
    Q_OBJECT

  public:
    EmptyPreview(NooklyModel &model, ControlPanelState &panelState, std::function<void()> loadSampleIcons,
                 QWidget *parent = nullptr);

    // The sessions as last loaded, newest first; the first three get chips.
    void setSessions(const QList<SessionRecord> &sessions);

    static constexpr int maxChips = 3;

  protected:
    void changeEvent(QEvent *event) override;

  private:
    QWidget *makeInvitation();
    QWidget *makeSessionsBar();
    void applyColors();

    NooklyModel &model_;
    ControlPanelState &panelState_;
    std::function<void()> loadSampleIcons_;
    QLabel *glyph_ = nullptr;
    QLabel *title_ = nullptr;
    QLabel *subtitle_ = nullptr;
    QPushButton *addButton_ = nullptr;
    QLabel *recentTitle_ = nullptr;
    QWidget *sessionsBar_ = nullptr;
    QWidget *chipRow_ = nullptr;
    QHBoxLayout *chips_ = nullptr;
};

} // namespace nookly
