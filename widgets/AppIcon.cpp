#include "widgets/AppIcon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace nookly {

namespace {

constexpr auto resource = ":/appicon/AppIcon.svg";

} // namespace

QIcon appIcon()
{
    return QIcon(QString::fromLatin1(resource));
}

QPixmap appIconPixmap(double side, double devicePixelRatio)
{
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int pixels = std::max(1, qRound(side * dpr));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QString::fromLatin1(resource)).render(&painter, QRectF(0, 0, pixels / dpr, pixels / dpr));
    return pixmap;
}

} // namespace nookly
