#include "platform/SquareCanvas.h"

#include "platform/AspectFit.h"
#include "platform/Image.h"
#include "platform/Resampling.h"

#include <QPainter>

#include <algorithm>

namespace nookly {

QImage squareCanvas(const Image &image, int side, const QColor &background)
{
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return canvas;
    canvas.fill(background);
    const QRectF target = aspectFit(image.size(), QRectF(0, 0, side, side));
    if (target.isEmpty())
        return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // A small bitmap is enlarged with a cubic first; the painter only places it, at about one
    // to one, where its own bilinear filtering adds no stairs.
    const QImage bitmap = image.kind() == Image::Kind::Bitmap ? image.bitmap() : QImage();
    const QSize pixels(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
    if (!bitmap.isNull() && (pixels.width() > bitmap.width() || pixels.height() > bitmap.height())) {
        if (const QImage enlarged = resampledCubic(bitmap, pixels); !enlarged.isNull()) {
            painter.drawImage(target, enlarged);
            return canvas;
        }
    }
    image.draw(painter, target);
    return canvas;
}

} // namespace nookly
