#include "platform/ui/TrayMenu.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace nookly {

namespace {

// How long a window that was asked to show may take to be shown by the compositor.
constexpr int kWindowWaitMs = 3000;
constexpr int kWindowCheckMs = 20;
// Checks in a row that must find it at the same size.
constexpr int kStillChecks = 5;

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool canHoldPopUp(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && window->isVisible() && !window->isMinimized() &&
           window->windowHandle() && window->windowHandle()->isExposed();
}

// The window a pop-up can belong to: the active one, else any shown.
QWidget *shownWindow()
{
    if (QWidget *active = QApplication::activeWindow(); active && canHoldPopUp(active))
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (canHoldPopUp(window))
            return window;
    return nullptr;
}

// WORKAROUND: Qt 6.4 on Wayland makes a Qt::Popup window an xdg_popup only after a key or
// button press on one of the application's own windows, whose serial it grabs with; the click
// that asked for this menu went to the panel, so the menu would be a window of its own. A
// Qt::ToolTip window becomes an xdg_popup of its transient parent without a grab. Without a
// grab the compositor tells nothing of clicks elsewhere: the menu closes when the window it
// belongs to loses the keyboard, on a press outside it in our windows, and on Escape.
class PopUpWithoutGrab : public QObject {
  public:
    PopUpWithoutGrab(QMenu *menu, QWidget *window) : QObject(menu), menu_(menu), window_(window)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (menu_ && focus != window_->windowHandle())
                menu_->close();
        });
    }
    ~PopUpWithoutGrab() override { qApp->removeEventFilter(this); }

    // Makes `menu` and its submenus pop-ups of `parent` (a window or a menu) without a grab.
    static void prepare(QMenu *menu, QWidget *parent)
    {
        menu->setParent(parent, Qt::ToolTip | Qt::FramelessWindowHint);
        menu->winId();
        menu->windowHandle()->setTransientParent(parent->window()->windowHandle());
        for (QAction *action : menu->actions())
            if (QMenu *submenu = action->menu())
                prepare(submenu, menu);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!menu_)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            menu_->close();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const bool inMenu = qobject_cast<QMenu *>(widget->window()) != nullptr;
            if (!inMenu)
                menu_->close();
        }
        return false;
    }

  private:
    QPointer<QMenu> menu_;
    QPointer<QWidget> window_;
};

void popUpOn(QMenu *menu, QWidget *window)
{
    PopUpWithoutGrab::prepare(menu, window);
    new PopUpWithoutGrab(menu, window);
    // A client cannot know where the panel is: the menu opens from the window's top right
    // corner, where a tray most often is.
    const int x = std::max(0, window->width() - menu->sizeHint().width());
    menu->popup(window->mapToGlobal(QPoint(x, 0)));
}

// A window just shown is sized by the compositor after it first appears (a tiling one fills
// the screen with it): the menu waits until the window has kept its size for a moment, so that
// it opens at the corner where the window ends up.
void waitForWindow(QPointer<QMenu> menu, int waited, QSize lastSize, int stillChecks)
{
    if (!menu)
        return;
    QWidget *window = shownWindow();
    const QSize size = window ? window->size() : QSize();
    stillChecks = window && size == lastSize ? stillChecks + 1 : 0;
    if (window && (stillChecks >= kStillChecks || waited >= kWindowWaitMs)) {
        popUpOn(menu, window);
        return;
    }
    if (waited >= kWindowWaitMs) {
        menu->deleteLater();
        return;
    }
    QTimer::singleShot(kWindowCheckMs, menu, [menu, waited, size, stillChecks] {
        waitForWindow(menu, waited + kWindowCheckMs, size, stillChecks);
    });
}

} // namespace

void popUpTrayMenu(std::unique_ptr<QMenu> menu, QPoint at, const std::function<void()> &showWindow)
{
    if (!menu)
        return;
    QMenu *shown = menu.release();
    // Deleted once closed; a chosen action has been triggered by then, as QMenu hides first.
    QObject::connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    if (!onWayland()) {
        shown->popup(at);
        return;
    }
    if (QWidget *window = shownWindow()) {
        popUpOn(shown, window);
        return;
    }
    if (showWindow)
        showWindow();
    waitForWindow(shown, 0, QSize(), 0);
}

} // namespace nookly
