// Drawing cost of the image value for a 22-point icon drawn at 2x, the status item's and mock
// bars' case. Vector drawings are kept per size in the shared drawing cache, so after the first
// draw of each size this measures a cache hit. Prints microseconds per draw of each kind.

#include "icon_files.h"
#include "platform/Image.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int rounds = 500;

QImage photo()
{
    QImage image(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QLinearGradient(0, 0, 1024, 1024));
    painter.setBrush(Qt::red);
    painter.drawEllipse(100, 100, 800, 800);
    painter.end();
    return image;
}

// Microseconds per draw; `sizes` alternates between two targets, both kept by the cache.
double microsecondsPerDraw(const nookly::Image &image, bool alternateSizes)
{
    QImage device(96, 96, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(2);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        device.fill(Qt::transparent);
        QPainter painter(&device);
        const qreal side = alternateSizes && i % 2 ? 23 : 22;
        image.draw(painter, QRectF(0, 0, side, side));
    }
    return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const nookly::Image svg = nookly::Image::fromData(nookly::bench::svgIcon(3));
    const nookly::Image pdf = nookly::Image::fromData(nookly::bench::pdfIcon(QRectF(2, 2, 18, 18)));
    const nookly::Image bitmap = nookly::Image::fromBitmap(photo());
    if (svg.isNull() || pdf.isNull() || bitmap.isNull())
        return EXIT_FAILURE;
    std::printf("svg draw: %.1f us\n", microsecondsPerDraw(svg, false));
    std::printf("pdf draw, same size: %.1f us\n", microsecondsPerDraw(pdf, false));
    std::printf("pdf draw, changing size: %.1f us\n", microsecondsPerDraw(pdf, true));
    std::printf("1024 px bitmap drawn at 44 px: %.1f us\n", microsecondsPerDraw(bitmap, false));
    return EXIT_SUCCESS;
}
