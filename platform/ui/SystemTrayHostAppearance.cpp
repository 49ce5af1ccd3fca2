#include "platform/PanelTint.h"
#include "platform/ui/SystemTrayHost.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>

// The tray host's colours: where the panel's colour is learnt and how the items are painted.

namespace nookly {

void SystemTrayHost::readPanelAt(QPoint at)
{
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        return;
    // Only the panel itself counts, never what lies below or beside it: the area a few slots
    // wide around where the host says the item was used, within the top-level window there
    // (on X11, in device pixels). Elsewhere nothing tells where the panel ends.
    const double dpr = screen->devicePixelRatio();
    const QPoint device = (QPointF(at) * dpr).toPoint();
    const std::optional<QRect> panel = x11Tray::topLevelAt(device);
    if (!panel)
        return;
    const int side = std::max(8, 3 * row_.image.height());
    const QRect area = QRect(device - QPoint(side / 2, side / 2), QSize(side, side)).intersected(*panel);
    const QRect points(qRound(area.x() / dpr), qRound(area.y() / dpr), qRound(area.width() / dpr),
                       qRound(area.height() / dpr));
    const QRect shown = points.intersected(screen->geometry());
    if (shown.isEmpty())
        return;
    const QImage shot = screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height()).toImage();
    const std::optional<QColor> colour = panelColorAround(shot);
    if (!colour)
        return;
    // One reading never flips the tint on its own: it must agree with what the desktop says or
    // with the reading before it.
    const QColor known = templateTint();
    const bool agrees = isDarkPanel(*colour) == (known.lightness() >= 128);
    const bool confirmed = unconfirmedReading_ && isDarkPanel(*unconfirmedReading_) == isDarkPanel(*colour);
    const bool nothingKnown =
        !panelColor_ && !scheme_.panelColor() && scheme_.scheme() == DesktopColorScheme::Scheme::noPreference;
    if (!agrees && !confirmed && !nothingKnown) {
        unconfirmedReading_ = colour;
        return;
    }
    unconfirmedReading_.reset();
    panelColor_ = colour;
    if (templateTint() != paintedTint_ || contrastEdge().has_value() != paintedEdge_)
        paintItems();
}

std::optional<QColor> SystemTrayHost::contrastEdge() const
{
    if (panelColor_ || scheme_.panelColor() || scheme_.scheme() != DesktopColorScheme::Scheme::noPreference)
        return std::nullopt;
    // Nothing says what the panel is: the picture gets an outline of the other lightness.
    return templateTintFor(templateTint().lightness() < 128);
}

void SystemTrayHost::followAppearance()
{
    if (onNotifier_) {
        // No window to read: the desktop's settings, asked again (they announce a change).
        scheme_.reread();
        return;
    }
    readPanelBehindItems();
    if (templateTint() != paintedTint_ || contrastEdge().has_value() != paintedEdge_)
        paintItems();
}

void SystemTrayHost::readPanelBehindItems()
{
    for (const Item &item : items_) {
        if (!item.window)
            continue;
        const std::optional<x11Tray::Docked> docked = x11Tray::docked(*item.window);
        QScreen *screen = item.window->screen();
        if (!docked || !screen)
            continue;
        // The grab is asked in points and answered in device pixels.
        const double dpr = screen->devicePixelRatio();
        const QRect area = docked->window;
        const QImage shot = screen
                                ->grabWindow(0, qRound(area.x() / dpr), qRound(area.y() / dpr),
                                             qRound(area.width() / dpr), qRound(area.height() / dpr))
                                .toImage();
        const QImage picture = item.icon->icon().pixmap(area.size() / dpr).toImage();
        if (const std::optional<QColor> colour = panelColorBehind(shot, picture)) {
            panelColor_ = colour;
            return;
        }
    }
}

QColor SystemTrayHost::templateTint() const
{
    if (panelColor_)
        return templateTintOn(*panelColor_);
    if (const std::optional<QColor> panel = scheme_.panelColor())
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

void SystemTrayHost::paintItems()
{
    paintedTint_ = templateTint();
    const std::optional<QColor> edge = contrastEdge();
    paintedEdge_ = edge.has_value();
    if (onNotifier_) {
        notifier_.setPictures(notifierPictures());
        return;
    }
    // Qt 6.4 fits an item's picture to its window by the picture's pixels taken as points, so
    // at a pixel ratio above 1 any picture other than the window's own size is stretched: each
    // is drawn on a transparent canvas of its docked window's size, centred, once that is known.
    const bool measured = lastGeometry_.size() == static_cast<qsizetype>(items_.size());
    paintedFor_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto index = static_cast<qsizetype>(i);
        QImage picture = row_.itemImage(index, paintedTint_, edge);
        if (measured) {
            const QSize window = lastGeometry_[index].size();
            paintedFor_ << window;
            if (window != picture.size() && window.width() >= picture.width() &&
                window.height() >= picture.height()) {
                QImage canvas(window, QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::transparent);
                {
                    QImage pixels = picture;
                    pixels.setDevicePixelRatio(1);
                    QPainter painter(&canvas);
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                    painter.drawImage(QPoint((window.width() - picture.width()) / 2,
                                             (window.height() - picture.height()) / 2),
                                      pixels);
                }
                canvas.setDevicePixelRatio(picture.devicePixelRatio());
                picture = canvas;
            }
        }
        items_[i].icon->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

} // namespace nookly
