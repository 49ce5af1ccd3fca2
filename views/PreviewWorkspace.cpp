#include "views/PreviewWorkspace.h"

#include "library/CandidateLoading.h"
#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "views/EmptyPreview.h"
#include "views/FocusedPreview.h"

#include <QStackedLayout>

namespace nookly {

PreviewWorkspace::PreviewWorkspace(NooklyModel &model, ControlPanelState &panelState, QWidget *parent)
    : QWidget(parent), model_(model), panelState_(panelState), stack_(new QStackedLayout(this)),
      empty_(new EmptyPreview(model, panelState, [this] { loadSampleIcons(); })),
      showStartup_(panelState.showStartup())
{
    setObjectName(QStringLiteral("previewWorkspace"));
    stack_->addWidget(empty_);

    // Announcements come before the writes: read the state once this turn's writes are done.
    connect(&model_, &NooklyModel::objectWillChange, this, [this] { refreshSoon_.schedule(); });
    connect(&panelState_, &ControlPanelState::objectWillChange, this, [this](ControlPanelState::Field field) {
        if (field == ControlPanelState::Field::showStartup)
            startupSoon_.schedule();
    });
    refresh();
}

bool PreviewWorkspace::refresh()
{
    const std::optional<QUuid> &id = model_.focusedID();
    const std::optional<IconCandidate> focused = id ? model_.candidate(*id) : std::nullopt;
    if (focused) {
        state_ = State::focused;
        // Made when an icon is first focused: a window that opens empty never lays out, and
        // loads no fonts for, a state it does not show.
        if (!focused_)
            makeFocusedPreview();
        focused_->showCandidate(*focused, model_.selectedCandidates(), model_.settings());
        stack_->setCurrentWidget(focused_);
        return false;
    }
    const bool entering = state_ != State::empty;
    state_ = State::empty;
    stack_->setCurrentWidget(empty_);
    if (entering)
        reloadSessions();
    return entering;
}

void PreviewWorkspace::makeFocusedPreview()
{
    focused_ = new FocusedPreview;
    stack_->addWidget(focused_);
    // A widget made inside a window joins the end of its tab order; the focused state keeps the
    // place it has had, before the empty state's controls and so between the library and the
    // inspector.
    QWidget *before = empty_->previousInFocusChain();
    while (before != window() && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    if (before == window())
        return;
    QList<QWidget *> moved;
    for (QWidget *w = focused_->nextInFocusChain(); focused_->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            moved.append(w);
    for (QWidget *w : moved) {
        QWidget::setTabOrder(before, w);
        before = w;
    }
}

void PreviewWorkspace::showStartupChanged()
{
    const bool now = panelState_.showStartup();
    const bool closed = showStartup_ && !now;
    showStartup_ = now;
    if (!closed)
        return;
    // The sheet may have restored a session (then the focused state comes, and no reload), or
    // deleted or cleared sessions. The state is brought up to date first, so a session restored
    // in the same turn never reloads the list behind the focused state.
    if (refresh())
        return;
    if (state_ == State::empty)
        reloadSessions();
}

void PreviewWorkspace::reloadSessions()
{
    recentSessions_ = loadSessions();
    empty_->setSessions(recentSessions_);
}

void PreviewWorkspace::loadSampleIcons()
{
    const QList<QUrl> urls = demoURLs();
    if (urls.isEmpty())
        return;
    NooklyModel *model = &model_;
    model_.add(urls, [model] { model->recordSession(); });
}

} // namespace nookly
