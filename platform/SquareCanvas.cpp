#include "platform/SquareCanvas.h"

#include "platform/Image.h"

#include <QPainter>

#include <algorithm>

namespace nookly {

QImage squareCanvas(const Image &image, int side, const QColor &background)
{
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return canvas;
    canvas.fill(background);
    const QSizeF size = image.size();
    if (size.width() > 0 && size.height() > 0) {
        const double n = side;
        const double s = std::min(n / size.width(), n / size.height());
        const QSizeF fitted(size.width() * s, size.height() * s);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        image.draw(painter, QRectF(QPointF((n - fitted.width()) * 0.5, (n - fitted.height()) * 0.5), fitted));
    }
    return canvas;
}

} // namespace nookly
