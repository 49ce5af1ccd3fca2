#include "platform/SquareCanvas.h"

#include "platform/AspectFit.h"
#include "platform/Image.h"

#include <QPainter>

namespace nookly {

QImage squareCanvas(const Image &image, int side, const QColor &background)
{
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return canvas;
    canvas.fill(background);
    const QRectF target = aspectFit(image.size(), QRectF(0, 0, side, side));
    if (!target.isEmpty()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        image.draw(painter, target);
    }
    return canvas;
}

} // namespace nookly
