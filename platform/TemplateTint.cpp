#include "platform/TemplateTint.h"

#include "platform/DrawingCache.h"
#include "platform/Image.h"
#include "platform/ScreenDrawings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

void fillSourceIn(QImage &buffer, const QColor &tint)
{
    QPainter painter(&buffer);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // In device pixels, so the whole buffer is covered whatever its device pixel ratio.
    painter.resetTransform();
    painter.scale(1 / buffer.devicePixelRatio(), 1 / buffer.devicePixelRatio());
    painter.fillRect(QRect(QPoint(0, 0), buffer.size()), tint);
}

// A guard against stored sizes gone wild, far beyond any icon drawn on screen.
constexpr double kMaxSide = 16384;

int devicePixels(double points, double devicePixelRatio)
{
    const double pixels = std::ceil(points * devicePixelRatio - 1e-6);
    return std::isfinite(pixels) && pixels >= 1 ? static_cast<int>(std::min(pixels, kMaxSide)) : 1;
}

} // namespace

QImage templateTinted(const Image &image, const QSizeF &size, double devicePixelRatio, const QColor &tint)
{
    const double dpr = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize pixels(devicePixels(size.width(), dpr), devicePixels(size.height(), dpr));
    // Every repaint of the bar, the mock bars and the rows asks for the same few tinted icons.
    const DrawingCache::Key key{image.cacheKey(), pixels, dpr, tint.rgba()};
    if (key.image != 0) {
        if (QImage kept = DrawingCache::shared().find(key); !kept.isNull())
            return kept;
    }
    QImage buffer(pixels, QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        return buffer;
    buffer.fill(Qt::transparent);
    buffer.setDevicePixelRatio(dpr);
    const ScreenDrawings::Watch drawing; // a drawing still being made is not kept blank
    {
        QPainter painter(&buffer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        image.draw(painter, QRectF(QPointF(0, 0), size));
    }
    fillSourceIn(buffer, tint);
    if (key.image != 0 && drawing.complete())
        DrawingCache::shared().insert(key, buffer);
    return buffer;
}

QImage withContrastEdge(const QImage &picture, const QColor &edge)
{
    QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    source.setDevicePixelRatio(1); // drawn pixel for pixel below
    QImage outline(source.size(), QImage::Format_ARGB32);
    outline.fill(Qt::transparent);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            int alpha = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (source.rect().contains(x + dx, y + dy))
                        alpha = std::max(alpha, qAlpha(source.pixel(x + dx, y + dy)));
            QColor colour = edge;
            colour.setAlpha(alpha);
            outline.setPixelColor(x, y, colour);
        }
    }
    QImage result = outline.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&result);
        painter.drawImage(QPoint(0, 0), source);
    }
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

QImage templateTinted(const QImage &image, const QColor &tint)
{
    QImage buffer = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        return buffer;
    fillSourceIn(buffer, tint);
    return buffer;
}

} // namespace nookly
