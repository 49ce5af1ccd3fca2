#include "platform/ui/SystemTrayHost.h"

#include "platform/PanelTint.h"
#include "platform/TrayPlacement.h"
#include "platform/ui/DesktopPanelColour.h"
#include "platform/ui/X11Tray.h"

#include <QDBusVariant>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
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
        if (!items_.empty() || onNotifier_)
            paintItems();
    });
    notifier_.setHostRules([this] {
        StatusNotifierTray::HostRules rules;
        rules.order = notifierHost().order;
        if (notifierHost().kind == StatusNotifierHost::Kind::xfce)
            rules.shown = [] { return xfceKnownItems(QDBusConnection::sessionBus()); };
        return rules;
    });
    // xfce's tray tells through xfconf when it has saved the ids it shows, and when its icon
    // size changes.
    if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected())
        bus.connect(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                    QStringLiteral("org.xfce.Xfconf"), QStringLiteral("PropertyChanged"), this,
                    SLOT(xfconfPropertyChanged(QString, QString, QDBusVariant)));
    connect(&notifier_, &StatusNotifierTray::watcherArrived, this, [this] {
        notifierHost_.reset();
        // A watcher that replaces another gets the row from the tray itself.
        if (row_.pieces.isEmpty() || onNotifier_)
            return;
        placementTimer_.stop();
        hideItems();
        items_.clear();
        showOnNotifier();
    });
    connect(&notifier_, &StatusNotifierTray::watcherLeft, this, [this] {
        notifierHost_.reset();
        if (!onNotifier_)
            return;
        notifier_.hideAll();
        onNotifier_ = false;
        panelColour_.reset();
        showOnXEmbed();
    });
    connect(&notifier_, &StatusNotifierTray::registered, this, [this] {
        if (onNotifier_)
            Q_EMIT rowPlaced();
    });
}

SystemTrayHost::~SystemTrayHost()
{
    hideAll();
}

void SystemTrayHost::showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                             std::function<void()> activated)
{
    // Items kept by the StatusNotifier tray are renewed in place rather than taken down.
    const bool keepNotifierItems = onNotifier_;
    if (keepNotifierItems) {
        appearanceTimer_.stop();
    } else {
        hideAll();
    }
    row_ = row;
    toolTip_ = toolTip;
    makeMenu_ = std::move(makeMenu);
    activated_ = std::move(activated);
    if (notifier_.watcherPresent()) {
        showOnNotifier();
        return;
    }
    scheme_.reread();
    if (keepNotifierItems) {
        notifier_.hideAll();
        onNotifier_ = false;
    }
    showOnXEmbed();
}

void SystemTrayHost::createItems()
{
    items_.clear();
    for (qsizetype i = 0; i < row_.itemCount(); ++i) {
        auto icon = std::make_unique<QSystemTrayIcon>();
        icon->setToolTip(toolTip_);
        connect(icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            switch (why) {
            case QSystemTrayIcon::Context:
                popUpMenu(QCursor::pos());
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
}

void SystemTrayHost::showOnXEmbed()
{
    onNotifier_ = false;
    row_.fillSlots = false;
    appearanceTimer_.start();
    row_.slotPixels = squareSlots_ ? row_.image.height() : 0;
    createItems();
    paintItems();
    placedAgain_ = false;
    placeItems();
    watcher_.watch(true);
}

void SystemTrayHost::showOnNotifier()
{
    onNotifier_ = true;
    // StatusNotifier hosts scale every picture to their own square icon size: pictures of
    // exactly that size are drawn 1:1. A bar higher than that size cannot fit; the host
    // shrinks it.
    row_.slotPixels = std::max(row_.image.height(), notifierHost().iconSize.value_or(0));
    row_.fillSlots = true;
    // The desktop announces changes of its settings; nothing is read again on a timer.
    appearanceTimer_.stop();
    scheme_.reread();
    paintedTint_ = templateTint();
    const StatusNotifierItem::Actions actions{[this] {
                                                  if (const std::function<void()> action = activated_)
                                                      action();
                                              },
                                              [this](QPoint at) { popUpMenu(at); },
                                              [this](QPoint at) { readPanelAt(at); }};
    notifier_.showRow(notifierPictures(), toolTip_, makeMenu_, actions);
    watcher_.watch(false);
}

QList<QList<QImage>> SystemTrayHost::notifierPictures() const
{
    QList<QList<QImage>> pictures;
    const std::optional<QColor> edge = contrastEdge();
    // The same cuts of the bar drawn at twice the pixel ratio, when it was drawn so.
    TrayRow sharper = row_;
    sharper.image = row_.sharper;
    sharper.slotPixels = 2 * row_.slotPixels;
    const bool twice = !sharper.image.isNull() && sharper.itemCount() == row_.itemCount();
    for (qsizetype i = 0; i < row_.itemCount(); ++i) {
        QImage picture = row_.itemImage(i, paintedTint_, edge);
        picture.setDevicePixelRatio(1);
        QImage large =
            twice ? sharper.itemImage(i, paintedTint_, edge)
                  : picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        large.setDevicePixelRatio(1);
        pictures.append({picture, large});
    }
    return pictures;
}

const StatusNotifierHost &SystemTrayHost::notifierHost()
{
    if (!notifierHost_)
        notifierHost_ = StatusNotifierHost::of(QDBusConnection::sessionBus());
    return *notifierHost_;
}

void SystemTrayHost::xfconfPropertyChanged(const QString &channel, const QString &property,
                                           const QDBusVariant &)
{
    if (channel != QLatin1String("xfce4-panel") || !property.startsWith(QLatin1String("/plugins/")))
        return;
    if (property.endsWith(QLatin1String("/known-items"))) {
        notifier_.hostChanged();
        return;
    }
    if (!property.endsWith(QLatin1String("/icon-size")) && !property.endsWith(QLatin1String("/square-icons")))
        return;
    notifierHost_.reset();
    if (!onNotifier_)
        return;
    row_.slotPixels = std::max(row_.image.height(), notifierHost().iconSize.value_or(0));
    paintItems();
}

void SystemTrayHost::readPanelAt(QPoint at)
{
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        return;
    // An area a few slots wide around where the host says the item was used.
    const int side = std::max(8, 3 * row_.image.height());
    const QRect area =
        QRect(at - QPoint(side / 2, side / 2), QSize(side, side)).intersected(screen->geometry());
    if (area.isEmpty())
        return;
    const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (const std::optional<QColor> colour = panelColourAround(shot)) {
        panelColour_ = colour;
        if (templateTint() != paintedTint_ || contrastEdge())
            paintItems();
    }
}

std::optional<QColor> SystemTrayHost::contrastEdge() const
{
    if (panelColour_ || scheme_.panelColour() || scheme_.scheme() != DesktopColorScheme::Scheme::noPreference)
        return std::nullopt;
    // Nothing says what the panel is: the picture gets an outline of the other lightness.
    return templateTintFor(templateTint().lightness() < 128);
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
    // WORKAROUND: Qt 6.4's X11 tray item asks for a 22 x 22 window whatever its icon, and the
    // tray host sizes the slot to that request, so a wider picture would be shrunk and a
    // narrower one padded. The item's window is private; it is the top-level widget that
    // showing the item creates (none while no tray host runs). Its size is set as its native
    // window is made (eventFilter), before Qt asks the panel to dock it: a panel that has
    // taken a window may keep its first size.
    const auto i = static_cast<qsizetype>(index);
    const int width = std::max(1, qCeil(row_.itemWidth(i) - 1e-6));
    const int height = std::max(1, qCeil(row_.image.height() / row_.image.devicePixelRatio() - 1e-6));
    const QWidgetList before = QApplication::topLevelWidgets();
    // A panel with square slots sizes the window itself; a size of ours could only race it.
    if (!squareSlots_) {
        pendingWindowSize_ = QSize(width, height);
        windowsBefore_ = before;
    }
    items_[index].icon->show();
    pendingWindowSize_.reset();
    windowsBefore_.clear();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (before.contains(widget) || widget->objectName() != QLatin1String("QSystemTrayIconSys"))
            continue;
        if (!squareSlots_ && widget->minimumSize() != QSize(width, height)) {
            widget->setMinimumSize(width, height);
            widget->resize(width, std::max(widget->height(), height));
        }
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
    if (cutForSquareSlots(geometry))
        return;
    using trayPlacement::Reading;
    const Reading reading = trayPlacement::readingOf(geometry);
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
    // Some panels square a slot only a moment after they took the window.
    for (const int ms : {300, 1000})
        QTimer::singleShot(ms, this, [this] {
            if (!onNotifier_ && !placementTimer_.isActive())
                followAppearance();
        });
    Q_EMIT rowPlaced();
}

bool SystemTrayHost::cutForSquareSlots(const QList<QRect> &geometry)
{
    // A panel that squares its slots shrinks a wider picture: once seen, rows are cut into
    // slots. Some panels square a window only a while after they took it.
    if (squareSlots_ || geometry.size() != static_cast<qsizetype>(items_.size()))
        return false;
    QList<int> requested;
    for (qsizetype i = 0; i < geometry.size(); ++i)
        requested << qCeil(row_.itemWidth(i) - 1e-6);
    if (!trayPlacement::squareSlots(geometry, requested))
        return false;
    squareSlots_ = true;
    placementTimer_.stop();
    hideItems();
    showOnXEmbed();
    return true;
}

void SystemTrayHost::rebuildForNewHost()
{
    if (onNotifier_)
        return;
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
    if (onNotifier_) {
        // No window to read: the desktop's settings, asked again (they announce a change).
        scheme_.reread();
        return;
    }
    if (items_.empty())
        return;
    QList<QRect> geometry;
    for (const Item &item : items_)
        if (const std::optional<QRect> docked =
                item.window ? x11Tray::dockedGeometry(*item.window) : std::nullopt)
            geometry.append(*docked);
    if (!placementTimer_.isActive() && cutForSquareSlots(geometry))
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
    if (const std::optional<QColor> panel = scheme_.panelColour())
        return templateTintOn(*panel);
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
    toolTip_ = toolTip;
    for (const Item &item : items_)
        item.icon->setToolTip(toolTip);
    if (onNotifier_)
        notifier_.setToolTip(toolTip);
}

void SystemTrayHost::hideAll()
{
    placementTimer_.stop();
    appearanceTimer_.stop();
    watcher_.watch(false);
    hideItems();
    items_.clear();
    notifier_.hideAll();
    onNotifier_ = false;
    row_ = {};
    toolTip_.clear();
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
    // Only the window that showing this item creates: one that exists already may be docked,
    // and a panel keeps the size a window had when it took it.
    if (pendingWindowSize_ && event->type() == QEvent::WinIdChange && watched->isWidgetType() &&
        watched->objectName() == QLatin1String("QSystemTrayIconSys") &&
        !windowsBefore_.contains(static_cast<QWidget *>(watched))) {
        auto *window = static_cast<QWidget *>(watched);
        window->setMinimumSize(*pendingWindowSize_);
        window->resize(*pendingWindowSize_);
    }
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance() &&
        !items_.empty())
        paintItems();
    return QObject::eventFilter(watched, event);
}

void SystemTrayHost::paintItems()
{
    paintedTint_ = templateTint();
    if (onNotifier_) {
        notifier_.setPictures(notifierPictures());
        return;
    }
    const std::optional<QColor> edge = contrastEdge();
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i].icon->setIcon(
            QIcon(QPixmap::fromImage(row_.itemImage(static_cast<qsizetype>(i), paintedTint_, edge))));
}

void SystemTrayHost::popUpMenu(QPoint at)
{
    if (!makeMenu_)
        return;
    std::unique_ptr<QMenu> menu = makeMenu_();
    if (!menu)
        return;
    QMenu *shown = menu.release();
    // Deleted once closed; a chosen action has been triggered by then, as QMenu hides first.
    connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(at);
}

} // namespace nookly
