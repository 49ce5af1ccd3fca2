// Icon files written for the benchmarks: a 22-point SVG and a 22-point PDF whose shape varies
// with a parameter, and a folder of numbered icon files as a user would drop it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QString>

#include <cstdlib>
#include <functional>

namespace nookly::bench {

// A triangle with a white circle of `radius` points in it.
inline QByteArray svgIcon(int radius)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\" "
                          "viewBox=\"0 0 22 22\"><path d=\"M11 2 L20 19 L2 19 Z\"/>"
                          "<circle cx=\"11\" cy=\"14\" r=\"%1\" fill=\"#fff\"/></svg>")
        .arg(radius)
        .toUtf8();
}

// One 22-point page with a black ellipse in `ellipse` (points).
inline QByteArray pdfIcon(const QRectF &ellipse)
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
    painter.drawEllipse(ellipse);
    painter.end();
    return bytes;
}

// `count` files "icon000.<extension>" onwards in `folder` (created when missing), the i-th
// holding make(i); a file that cannot be written ends the benchmark.
inline void writeIconFiles(const QString &folder, int count, const char *extension,
                           const std::function<QByteArray(int)> &make)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/icon%2.%3").arg(folder).arg(i, 3, 10, QLatin1Char('0')).arg(extension));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(1);
        file.write(make(i));
    }
}

// `count` PNG icons "icon0000.png" onwards in `folder` (created when missing): discs of random
// colours on 32 to 64 pixels, the same on every run; a file that cannot be written ends the
// benchmark.
inline void writePngIcons(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QRandomGenerator random(42);
    for (int i = 0; i < count; ++i) {
        const int side = 32 + int(random.bounded(33));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000u));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8));
        painter.end();
        if (!image.save(QStringLiteral("%1/icon%2.png").arg(folder).arg(i, 4, 10, QLatin1Char('0')), "PNG"))
            std::exit(1);
    }
}

} // namespace nookly::bench
