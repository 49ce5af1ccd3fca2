#include "platform/ui/SystemTrayHost.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace nookly {

SystemTrayHost::SystemTrayHost(Placement placement, QObject *parent) : QObject(parent), placement_(placement)
{
    // The application object is where a change of the palette is announced.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

SystemTrayHost::~SystemTrayHost()
{
    hideAll();
}

void SystemTrayHost::showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                             std::function<void()> activated)
{
    hideAll();
    row_ = row;
    makeMenu_ = std::move(makeMenu);
    activated_ = std::move(activated);
    for (qsizetype i = 0; i < row_.pieces.size(); ++i) {
        auto item = std::make_unique<QSystemTrayIcon>();
        item->setToolTip(toolTip);
        connect(item.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            switch (why) {
            case QSystemTrayIcon::Context:
                popUpMenu();
                break;
            // The second press of a double click arrives as DoubleClick alone; it is a left click
            // all the same.
            case QSystemTrayIcon::Trigger:
            case QSystemTrayIcon::DoubleClick:
                // A copy: the action may replace the row, and with it activated_.
                if (const std::function<void()> action = activated_)
                    action();
                break;
            default:
                break;
            }
        });
        items_.push_back(std::move(item));
    }
    paintItems();
    const auto count = static_cast<qsizetype>(items_.size());
    for (qsizetype i = 0; i < count; ++i)
        showItem(placement_ == Placement::newestFirst ? count - 1 - i : i);
}

void SystemTrayHost::showItem(qsizetype index)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    items_[static_cast<size_t>(index)]->show();
    // WORKAROUND: Qt 6.4's X11 tray item asks for a 22 x 22 window whatever its icon, and the
    // tray host sizes the slot to that request, so a larger square would be shrunk. The item's
    // window is private; it is the top-level widget that showing the item created.
    const int side = qCeil(row_.itemSide(index) - 1e-6);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (before.contains(widget) || widget->objectName() != QLatin1String("QSystemTrayIconSys"))
            continue;
        if (widget->width() < side || widget->height() < side) {
            widget->setMinimumSize(side, side);
            widget->resize(std::max(widget->width(), side), std::max(widget->height(), side));
        }
    }
}

void SystemTrayHost::setToolTip(const QString &toolTip)
{
    for (const auto &item : items_)
        item->setToolTip(toolTip);
}

void SystemTrayHost::hideAll()
{
    for (const auto &item : items_)
        item->hide();
    items_.clear();
    row_ = {};
    makeMenu_ = {};
    activated_ = {};
}

QList<QSystemTrayIcon *> SystemTrayHost::items() const
{
    QList<QSystemTrayIcon *> result;
    for (const auto &item : items_)
        result.append(item.get());
    return result;
}

bool SystemTrayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance() &&
        row_.isTemplate && !items_.empty())
        paintItems();
    return QObject::eventFilter(watched, event);
}

void SystemTrayHost::paintItems()
{
    const QColor tint = QApplication::palette().color(QPalette::WindowText);
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->setIcon(QIcon(QPixmap::fromImage(row_.itemImage(static_cast<qsizetype>(i), tint))));
}

void SystemTrayHost::popUpMenu()
{
    if (!makeMenu_)
        return;
    std::unique_ptr<QMenu> menu = makeMenu_();
    if (!menu)
        return;
    QMenu *shown = menu.release();
    // Deleted once closed; a chosen action has been triggered by then, as QMenu hides first.
    connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(QCursor::pos());
}

} // namespace nookly
