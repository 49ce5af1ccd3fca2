#include "app/ui/ControlWindowController.h"

#include "app/ControlPanelState.h"
#include "app/ui/ToolbarCoordinator.h"
#include "platform/Text.h"
#include "views/ControlWindowView.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace nookly {

namespace {
constexpr QSize contentSize(1180, 760);
constexpr QSize minimumSize(1020, 600);
} // namespace

ControlWindowController::ControlWindowController(NooklyModel &model, Alerts &alerts, QObject *parent)
    : QObject(parent), panelState_(std::make_unique<ControlPanelState>()),
      commandCoordinator_(std::make_unique<ToolbarCoordinator>(model, *panelState_, alerts)),
      window_(std::make_unique<QMainWindow>())
{
    view_ = new ControlWindowView(model, *panelState_);
    window_->setObjectName(QStringLiteral("controlWindow"));
    window_->setCentralWidget(view_);
    window_->setWindowTitle(text("Nookly"));
    // The menu bar lives inside the window here, so the content size is that of the window's
    // client area, the menu bar included.
    window_->resize(contentSize);
    window_->setMinimumSize(minimumSize);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window_->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, contentSize, screen->availableGeometry()));
}

ControlWindowController::~ControlWindowController() = default;

void ControlWindowController::showWindow()
{
    // WORKAROUND: Qt 6.4 still counts a window as visible after the window manager or another
    // client unmapped it (minimised, or unmapped behind its back), and show() then does nothing;
    // hiding it first makes show() map it again.
    if (window_->isVisible() && !(window_->windowHandle() && window_->windowHandle()->isExposed()))
        window_->hide();
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace nookly
