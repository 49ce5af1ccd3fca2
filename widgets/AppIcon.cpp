#include "widgets/AppIcon.h"

#include "widgets/Symbols.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace nookly {

namespace {

// Parsed once and drawn on the main thread only. QIcon would open the SVG icon-engine plug-in
// for the file and parse it again for every size the window system asks for.
QSvgRenderer &renderer()
{
    static QSvgRenderer drawing(QStringLiteral(":/appicon/AppIcon.svg"));
    return drawing;
}

void paintAppIcon(QPainter &painter, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    renderer().render(&painter, target);
    painter.restore();
}

class AppIconEngine : public QIconEngine {
  public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        paintAppIcon(*painter, rect);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The window system asks for the same sizes for every window, twice as each is made.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const QString key =
            QStringLiteral("nookly.appIcon.%1x%2@%3").arg(size.width()).arg(size.height()).arg(scale);
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintAppIcon(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    QIconEngine *clone() const override { return new AppIconEngine; }
};

} // namespace

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
}

QPixmap appIconPixmap(double side, double devicePixelRatio)
{
    return squarePixmap(side, devicePixelRatio, paintAppIcon);
}

} // namespace nookly
