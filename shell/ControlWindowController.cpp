#include "shell/ControlWindowController.h"

#include "library/ControlPanelState.h"
#include "platform/Text.h"
#include "platform/ui/WindowFront.h"
#include "shell/ControlWindowView.h"
#include "shell/ToolbarCoordinator.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace nookly {

namespace {
constexpr QSize contentSize(1180, 760);
} // namespace

ControlWindowController::ControlWindowController(NooklyModel &model, ControlWindowView::Services sheets,
                                                 QObject *parent)
    : QObject(parent), panelState_(std::make_unique<ControlPanelState>()),
      commandCoordinator_(std::make_unique<ToolbarCoordinator>(model, *panelState_, *sheets.alerts)),
      window_(std::make_unique<QMainWindow>())
{
    view_ = new ControlWindowView(model, *panelState_, sheets);
    window_->setObjectName(QStringLiteral("controlWindow"));
    window_->setCentralWidget(view_);
    window_->setWindowTitle(text("Nookly"));
    // No minimum of the window's own: the layout derives it from the content's (1020 x 600)
    // plus the menu bar above it, so the content never gets less and the window neither.
    window_->resize(contentSize);
}

ControlWindowController::~ControlWindowController() = default;

void ControlWindowController::place()
{
    // The menu bar sits inside the window, above the content, and gets its menus after the
    // controller is made; measured at the first show, the window grows by whatever the layout
    // puts around the content, so the content itself opens at 1180 x 760.
    window_->layout()->activate();
    const QSize frame = contentSize + (window_->size() - view_->size());
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window_->resize(frame);
    } else {
        const QRect available = screen->availableGeometry();
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame, available);
        window_->setGeometry(centred);
        // On a screen smaller than the window, centring would push the title bar off the top (or
        // the left edge off the side), out of reach: the window then starts at the corner, frame
        // and title bar included (which move() places, unlike setGeometry()).
        if (centred.top() < available.top() || centred.left() < available.left())
            window_->move(std::max(centred.left(), available.left()),
                          std::max(centred.top(), available.top()));
    }
    placed_ = true;
}

void ControlWindowController::showWindow()
{
    if (!placed_)
        place();
    // WORKAROUND: Qt 6.4 still counts a window as visible after the window manager or another
    // client unmapped it (minimised, or unmapped behind its back), and show() then does nothing;
    // hiding it first makes show() map it again.
    if (window_->isVisible() && !(window_->windowHandle() && window_->windowHandle()->isExposed()))
        window_->hide();
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    bringToFront(window_.get());
}

} // namespace nookly
