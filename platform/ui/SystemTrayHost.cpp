#include "platform/ui/SystemTrayHost.h"

#include "platform/PanelTint.h"
#include "platform/TrayPlacement.h"
#include "platform/ui/DesktopPanelColor.h"
#include "platform/ui/TrayMenu.h"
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
#include <utility>

namespace nookly {

namespace {

// How long the docked windows must stand still before they are read.
constexpr int kSettleMs = 50;
// Reads of a row that keeps moving, at most, before it is taken as it stands.
constexpr int kStillChecks = 20;
// A panel that has not docked the row by then reports no geometry: the order stays as it is.
constexpr int kPlacementDeadlineMs = 3000;
// Showing a row again because its slots turned out otherwise: at most this often per row, so
// that a panel that keeps changing its mind cannot keep the row coming and going.
constexpr int kMostReshows = 3;

QList<QRect> windowsOf(const QList<x11Tray::Docked> &docked)
{
    QList<QRect> windows;
    for (const x11Tray::Docked &d : docked)
        windows << d.window;
    return windows;
}

} // namespace

SystemTrayHost::SystemTrayHost(QObject *parent) : QObject(parent)
{
    // The application object is where a change of the palette is announced.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    measureTimer_.setSingleShot(true);
    measureTimer_.setInterval(kSettleMs);
    connect(&measureTimer_, &QTimer::timeout, this, &SystemTrayHost::measure);
    dockTimer_.setSingleShot(true);
    dockTimer_.setInterval(0);
    connect(&dockTimer_, &QTimer::timeout, this, &SystemTrayHost::dockNext);
    placementDeadline_.setSingleShot(true);
    placementDeadline_.setInterval(kPlacementDeadlineMs);
    connect(&placementDeadline_, &QTimer::timeout, this, [this] {
        if (!placed_ && !onNotifier_) {
            placed_ = true;
            Q_EMIT rowPlaced();
        }
    });
    connect(&watcher_, &TrayHostWatcher::hostArrived, this, [this] {
        // Another host: what the one before did with its slots and order says nothing about
        // this one. Qt reacts to the same announcement after us, destroying and docking again
        // the windows of items it sees shown: the row is docked once Qt is done, once.
        squareSlot_.reset();
        reshows_ = 0;
        order_.newRow();
        rebuild_.schedule();
    });
    connect(&watcher_, &TrayHostWatcher::hostLeft, this, [this] {
        measureTimer_.stop();
        placementDeadline_.stop();
        panelColor_.reset();
        squareSlot_.reset();
    });
    connect(&watcher_.events(), &X11TrayEvents::windowChanged, this, [this](std::uint32_t window) {
        if (onNotifier_)
            return;
        for (const Item &item : items_)
            if (item.window && item.window->internalWinId() == window) {
                measureTimer_.start();
                return;
            }
    });
    connect(&watcher_.events(), &X11TrayEvents::settingsChanged, this, [this] {
        // Announced by the desktop: its theme may have changed the panel.
        scheme_.reread();
        if (!onNotifier_ && !items_.empty())
            followAppearance();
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
        measureTimer_.stop();
        placementDeadline_.stop();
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
        panelColor_.reset();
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
    if (!keepNotifierItems)
        hideAll();
    row_ = row;
    toolTip_ = toolTip;
    makeMenu_ = std::move(makeMenu);
    activated_ = std::move(activated);
    reshows_ = 0;
    order_.newRow();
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
    lastGeometry_.clear();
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
    // Wayland has no tray of windows, yet Qt's fallback would try XEmbed there all the same: the
    // row waits for a StatusNotifier watcher.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // Square slots larger than the bar hold pictures of their size; smaller ones shrink the
    // row whatever it is cut to.
    row_.slotPixels = squareSlot_ ? std::max(*squareSlot_, row_.image.height()) : 0;
    createItems();
    paintItems();
    watcher_.watch(true);
    placeItems();
    hostCheckPending_ = true;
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

void SystemTrayHost::placeItems()
{
    hideItems();
    const bool fromLast = order_.showAs() == trayPlacement::OrderCheck::Arrival::first;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i)
        toDock_.push_back(fromLast ? count - 1 - i : i);
    stillChecks_ = 0;
    lastGeometry_.clear();
    placed_ = false;
    dockTimer_.start();
}

void SystemTrayHost::dockNext()
{
    if (toDock_.empty())
        return;
    const size_t index = toDock_.front();
    toDock_.erase(toDock_.begin());
    showItem(index);
    const bool checkHost = std::exchange(hostCheckPending_, false);
    if (!items_[index].window) {
        // No tray host: nothing docks, and there is nothing to read until one comes. Shown items
        // would be docked by Qt on its own the moment one comes, in windows of its default size
        // and in no chosen order, racing the row we dock then.
        hideItems();
        // A host that came before the watcher started announced itself to no one.
        if (checkHost && TrayHostWatcher::hostPresent())
            rebuild_.schedule();
        return;
    }
    // Docking an item waits on the X server and the panel, a couple of milliseconds each: one
    // item per turn of the event loop, so that a whole row never holds the window for a frame.
    if (!toDock_.empty()) {
        dockTimer_.start();
        return;
    }
    measureTimer_.start();
    placementDeadline_.start();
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
    const double dpr = row_.image.devicePixelRatio();
    const int width = std::max(1, qCeil(row_.itemWidth(i) - 1e-6));
    const int unit = row_.pixelUnit();
    const int rows = (row_.image.height() + unit - 1) / unit * unit;
    const int height = std::max(1, qCeil(rows / dpr - 1e-6));
    const QWidgetList before = QApplication::topLevelWidgets();
    // A panel with square slots sizes the window itself; a size of ours could only race it.
    if (!squareSlot_) {
        pendingWindowSize_ = QSize(width, height);
        windowsBefore_ = before;
    }
    items_[index].icon->show();
    pendingWindowSize_.reset();
    windowsBefore_.clear();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (before.contains(widget) || widget->objectName() != QLatin1String("QSystemTrayIconSys"))
            continue;
        if (!squareSlot_ && widget->minimumSize() != QSize(width, height)) {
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
    dockTimer_.stop();
    toDock_.clear();
    hostCheckPending_ = false;
    measureTimer_.stop();
    placementDeadline_.stop();
    for (Item &item : items_) {
        disconnect(item.windowLost);
        item.icon->hide();
    }
}

void SystemTrayHost::measure()
{
    if (onNotifier_ || items_.empty())
        return;
    QList<x11Tray::Docked> docked;
    for (const Item &item : items_) {
        const std::optional<x11Tray::Docked> d = item.window ? x11Tray::docked(*item.window) : std::nullopt;
        if (!d)
            return; // the rest docks later, and says so; the deadline ends the wait
        docked.append(*d);
    }
    const QList<QRect> geometry = windowsOf(docked);
    // Items dock one after the other and the panel moves the earlier ones as later ones
    // arrive: the row is read once it has stood still.
    if (geometry != lastGeometry_ && ++stillChecks_ < kStillChecks) {
        lastGeometry_ = geometry;
        measureTimer_.start();
        return;
    }
    lastGeometry_ = geometry;
    stillChecks_ = 0;
    if (followSlots(geometry))
        return;
    // Read every time, not only the first: a reading taken while the panel was still laying
    // the row out must not settle its order.
    const trayPlacement::OrderCheck::Step step = order_.read(geometry);
    if (step == trayPlacement::OrderCheck::Step::placeAgain) {
        placeItems();
        return;
    }
    keepOnOneLine(docked);
    QList<QSize> sizes;
    for (const QRect &window : geometry)
        sizes << window.size();
    if (sizes != paintedFor_)
        paintItems();
    followAppearance();
    if (!placed_) {
        placed_ = true;
        placementDeadline_.stop();
        Q_EMIT rowPlaced();
    }
}

bool SystemTrayHost::followSlots(const QList<QRect> &windows)
{
    // What the panel did with the windows now decides, every time they are docked or resized:
    // nothing learnt earlier is kept against it.
    std::optional<int> slot;
    if (squareSlot_) {
        // Our windows asked for nothing: square windows say the panel still squares them.
        const auto square = std::count_if(windows.cbegin(), windows.cend(), [](const QRect &r) {
            return std::abs(r.width() - r.height()) <= 1;
        });
        if (square * 2 > windows.size()) {
            QList<int> sides;
            for (const QRect &r : windows)
                sides << r.width();
            std::sort(sides.begin(), sides.end());
            slot = sides[sides.size() / 2];
        }
    } else {
        QList<int> requested;
        const double dpr = row_.image.devicePixelRatio();
        for (qsizetype i = 0; i < windows.size(); ++i)
            requested << qRound(qCeil(row_.itemWidth(i) - 1e-6) * dpr);
        slot = trayPlacement::squareSlot(windows, requested);
    }
    if (slot == squareSlot_ || reshows_ >= kMostReshows)
        return false;
    squareSlot_ = slot;
    ++reshows_;
    hideItems();
    showOnXEmbed();
    return true;
}

void SystemTrayHost::keepOnOneLine(const QList<x11Tray::Docked> &docked)
{
    // A panel may leave a window at the height it had when docked, at the top of a taller
    // slot: such a window is given the slot's height, so every picture is centred on one line.
    if (squareSlot_)
        return;
    for (qsizetype i = 0; i < docked.size(); ++i) {
        QWidget *window = items_[static_cast<size_t>(i)].window;
        const x11Tray::Docked &d = docked[i];
        if (!window || d.window.height() >= d.slot.height() || d.window.top() != d.slot.top())
            continue;
        const double dpr = window->devicePixelRatioF();
        window->resize(window->width(), qRound(d.slot.height() / dpr));
    }
}

void SystemTrayHost::rebuildForNewHost()
{
    if (onNotifier_)
        return;
    panelColor_.reset();
    if (items_.empty())
        return;
    // Qt docks its items again on its own, but at its default size and in no chosen order.
    hideItems();
    lastGeometry_.clear();
    row_.slotPixels = squareSlot_ ? std::max(*squareSlot_, row_.image.height()) : 0;
    if (row_.itemCount() != static_cast<qsizetype>(items_.size())) {
        showOnXEmbed();
        return;
    }
    paintItems();
    placeItems();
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

void SystemTrayHost::popUpMenu(QPoint at)
{
    if (!makeMenu_)
        return;
    // A copy: showing the window may replace the row, and with it activated_.
    const std::function<void()> showWindow = activated_;
    popUpTrayMenu(makeMenu_(), at, showWindow);
}

} // namespace nookly
