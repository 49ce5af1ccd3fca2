// Drawing cost of the image value for a 22-point icon drawn at 2x, the status item's and mock
// bars' case. Vector drawings are kept per size in the shared drawing cache, so after the first
// draw of each size this measures a cache hit. Prints microseconds per draw of each kind.

#include "platform/Image.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int rounds = 500;

QByteArray svgIcon()
{
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\" "
                             "viewBox=\"0 0 22 22\"><path d=\"M11 2 L20 19 L2 19 Z\"/>"
                             "<circle cx=\"11\" cy=\"14\" r=\"3\" fill=\"#fff\"/></svg>");
}

QByteArray pdfIcon()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(22, 22), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(2, 2, 18, 18));
    painter.end();
    return bytes;
}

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
    const nookly::Image svg = nookly::Image::fromData(svgIcon());
    const nookly::Image pdf = nookly::Image::fromData(pdfIcon());
    const nookly::Image bitmap = nookly::Image::fromBitmap(photo());
    if (svg.isNull() || pdf.isNull() || bitmap.isNull())
        return EXIT_FAILURE;
    std::printf("svg draw: %.1f us\n", microsecondsPerDraw(svg, false));
    std::printf("pdf draw, same size: %.1f us\n", microsecondsPerDraw(pdf, false));
    std::printf("pdf draw, changing size: %.1f us\n", microsecondsPerDraw(pdf, true));
    std::printf("1024 px bitmap drawn at 44 px: %.1f us\n", microsecondsPerDraw(bitmap, false));
    return EXIT_SUCCESS;
}
