#pragma once

#include "shell/ControlWindowView.h"

#include <QObject>

#include <memory>

class QMainWindow;

namespace nookly {

class Alerts;
class ControlPanelState;
class ControlWindowView;
class NooklyModel;
class ToolbarCoordinator;

// Owns the one main window, its sheet state and the target of its menu commands, from launch to
// quit. Closing the window only hides it, so its content and sheet state survive until it is
// shown again. The window opens at the same size, centred, on every launch; its frame is not
// remembered.
class ControlWindowController : public QObject {
    Q_OBJECT

  public:
    // `sheets` serve the window's sheets; its alerts also serve the menu commands.
    ControlWindowController(NooklyModel &model, ControlWindowView::Services sheets,
                            QObject *parent = nullptr);
    ~ControlWindowController() override;

    ControlPanelState &panelState() const { return *panelState_; }
    ToolbarCoordinator &commandCoordinator() const { return *commandCoordinator_; }
    QMainWindow *window() const { return window_.get(); }
    ControlWindowView *view() const { return view_; }

    // Shows the window, brings it to the front and gives it the keyboard.
    void showWindow();

  private:
    // Sizes the window around its content and centres it on the primary screen.
    void place();

    std::unique_ptr<ControlPanelState> panelState_;
    std::unique_ptr<ToolbarCoordinator> commandCoordinator_;
    // Declared last: the window (and the menus holding the coordinator's actions) goes first.
    std::unique_ptr<QMainWindow> window_;
    ControlWindowView *view_ = nullptr;
    bool placed_ = false;
};

} // namespace nookly
