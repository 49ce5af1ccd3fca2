#include "platform/ui/SystemTrayHost.h"

#include "platform/PanelTint.h"
#include "platform/ui/X11Tray.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace nookly {

namespace {

constexpr int kPlacementPollMs = 50;
// A panel that has not docked the row by then reports no geometry: the order stays as it is.
constexpr int kPlacementPolls = 60;
// How often the colour behind the items is read again while a row is shown.
constexpr int kAppearancePollMs = 2000;

enum class Reading { ascending, descending, mixed };

// Whether the centres run left to right (or top to bottom on an upright panel) in row order.
Reading readingOf(const QList<QRect> &geometry)
{
    const auto along = [&](const QRect &r) {
        const QRect &a = geometry.constFirst();
        const QRect &b = geometry.constLast();
        const bool upright =
            std::abs(b.center().y() - a.center().y()) > std::abs(b.center().x() - a.center().x());
        return upright ? r.center().y() : r.center().x();
    };
    bool ascending = true;
    bool descending = true;
    for (qsizetype i = 1; i < geometry.size(); ++i) {
        ascending = ascending && along(geometry[i]) > along(geometry[i - 1]);
        descending = descending && along(geometry[i]) < along(geometry[i - 1]);
    }
    return ascending ? Reading::ascending : descending ? Reading::descending : Reading::mixed;
}

} // namespace

SystemTrayHost::SystemTrayHost(QObject *parent) : QObject(parent)
{
    // The application object is where a change of the palette is announced.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    placementTimer_.setInterval(kPlacementPollMs);
    connect(&placementTimer_, &QTimer::timeout, this, &SystemTrayHost::checkPlacement);
    appearanceTimer_.setInterval(kAppearancePollMs);
    connect(&appearanceTimer_, &QTimer::timeout, this, &SystemTrayHost::followAppearance);
    connect(&watcher_, &TrayHostWatcher::hostArrived, this, &SystemTrayHost::rebuildForNewHost);
    connect(&watcher_, &TrayHostWatcher::hostStays, this, [this] {
        // The row was shown while no host ran, and one has come since, perhaps under the id of
        // the one before. (Shown while a host ran and still without windows, the items live on
        // a StatusNotifier tray instead, with no windows to size.)
        const bool missing =
            std::any_of(items_.cbegin(), items_.cend(), [](const Item &item) { return !item.window; });
        if (placedWithoutHost_ && missing)
            rebuild_.schedule();
    });
    connect(&watcher_, &TrayHostWatcher::hostLeft, this, [this] {
        placementTimer_.stop();
        panelColour_.reset();
    });
    connect(&scheme_, &DesktopColorScheme::changed, this, [this] {
        if (!items_.empty())
            paintItems();
    });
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
        auto icon = std::make_unique<QSystemTrayIcon>();
        icon->setToolTip(toolTip);
        connect(icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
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
        items_.push_back({std::move(icon), {}, {}});
    }
    paintItems();
    placedAgain_ = false;
    placeItems();
    appearanceTimer_.start();
    watcher_.watch(true);
}

void SystemTrayHost::placeItems()
{
    shownAs_ = arrival_ == Arrival::first ? Arrival::first : Arrival::last;
    placedWithoutHost_ = !TrayHostWatcher::hostPresent();
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i)
        showItem(shownAs_ == Arrival::first ? count - 1 - i : i);
    placementTicks_ = 0;
    lastGeometry_.clear();
    // Without a tray host nothing docks, and there is nothing to read until one comes.
    const bool docking =
        std::all_of(items_.cbegin(), items_.cend(), [](const Item &item) { return item.window; });
    if (docking)
        placementTimer_.start();
    else
        placementTimer_.stop();
}

void SystemTrayHost::showItem(size_t index)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    items_[index].icon->show();
    // WORKAROUND: Qt 6.4's X11 tray item asks for a 22 x 22 window whatever its icon, and the
    // tray host sizes the slot to that request, so a wider picture would be shrunk and a
    // narrower one padded. The item's window is private; it is the top-level widget that
    // showing the item created (none while no tray host runs).
    const auto i = static_cast<qsizetype>(index);
    const int width = std::max(1, qCeil(row_.itemWidth(i) - 1e-6));
    const int height = std::max(1, qCeil(row_.image.height() / row_.image.devicePixelRatio() - 1e-6));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (before.contains(widget) || widget->objectName() != QLatin1String("QSystemTrayIconSys"))
            continue;
        widget->setMinimumSize(width, height);
        widget->resize(width, std::max(widget->height(), height));
        items_[index].window = widget;
        items_[index].windowLost =
            connect(widget, &QObject::destroyed, this, [this] { rebuild_.schedule(); });
    }
}

void SystemTrayHost::hideItems()
{
    for (Item &item : items_) {
        disconnect(item.windowLost);
        item.icon->hide();
    }
}

void SystemTrayHost::checkPlacement()
{
    ++placementTicks_;
    QList<QRect> geometry;
    for (const Item &item : items_) {
        const std::optional<QRect> docked =
            item.window ? x11Tray::dockedGeometry(*item.window) : std::nullopt;
        if (!docked)
            break;
        geometry.append(*docked);
    }
    if (geometry.size() != static_cast<qsizetype>(items_.size())) {
        if (placementTicks_ >= kPlacementPolls) {
            placementTimer_.stop();
            Q_EMIT rowPlaced();
        }
        return;
    }
    // Items dock one after the other and the panel moves the earlier ones as later ones
    // arrive: the row is read once it has stood still for a poll.
    if (geometry != lastGeometry_) {
        lastGeometry_ = geometry;
        return;
    }
    placementTimer_.stop();
    const Reading reading = geometry.size() > 1 ? readingOf(geometry) : Reading::mixed;
    if (reading == Reading::ascending) {
        arrival_ = shownAs_;
    } else if (reading == Reading::descending && !placedAgain_) {
        arrival_ = shownAs_ == Arrival::first ? Arrival::last : Arrival::first;
        placedAgain_ = true;
        hideItems();
        placeItems();
        return;
    }
    followAppearance();
    Q_EMIT rowPlaced();
}

void SystemTrayHost::rebuildForNewHost()
{
    panelColour_.reset();
    if (items_.empty())
        return;
    // Qt docks its items again on its own, but at its default size and in no chosen order.
    hideItems();
    paintItems();
    placedAgain_ = false;
    placeItems();
}

void SystemTrayHost::followAppearance()
{
    if (items_.empty())
        return;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item &item = items_[i];
        if (!item.window)
            continue;
        const std::optional<QRect> docked = x11Tray::dockedGeometry(*item.window);
        QScreen *screen = item.window->screen();
        if (!docked || !screen)
            continue;
        const QImage shot =
            screen->grabWindow(0, docked->x(), docked->y(), docked->width(), docked->height()).toImage();
        const QImage picture = item.icon->icon().pixmap(docked->size()).toImage();
        if (const std::optional<QColor> colour = panelColourBehind(shot, picture)) {
            panelColour_ = colour;
            break;
        }
    }
    if (templateTint() != paintedTint_)
        paintItems();
}

QColor SystemTrayHost::templateTint() const
{
    if (panelColour_)
        return templateTintOn(*panelColour_);
    switch (scheme_.scheme()) {
    case DesktopColorScheme::Scheme::dark:
        return templateTintFor(true);
    case DesktopColorScheme::Scheme::light:
        return templateTintFor(false);
    case DesktopColorScheme::Scheme::noPreference:
        break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

void SystemTrayHost::setToolTip(const QString &toolTip)
{
    for (const Item &item : items_)
        item.icon->setToolTip(toolTip);
}

void SystemTrayHost::hideAll()
{
    placementTimer_.stop();
    appearanceTimer_.stop();
    watcher_.watch(false);
    hideItems();
    items_.clear();
    row_ = {};
    makeMenu_ = {};
    activated_ = {};
}

QList<QSystemTrayIcon *> SystemTrayHost::items() const
{
    QList<QSystemTrayIcon *> result;
    for (const Item &item : items_)
        result.append(item.icon.get());
    return result;
}

bool SystemTrayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance() &&
        !items_.empty())
        paintItems();
    return QObject::eventFilter(watched, event);
}

void SystemTrayHost::paintItems()
{
    paintedTint_ = templateTint();
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i].icon->setIcon(
            QIcon(QPixmap::fromImage(row_.itemImage(static_cast<qsizetype>(i), paintedTint_))));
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
