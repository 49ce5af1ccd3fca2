/*
 * Helpers that make small icon files for tests: bitmaps encoded through QImageWriter, an SVG with
 * one rectangle and a one-page PDF with a filled square, each returned as bytes. writeFile makes
 * missing parent folders and returns its path, so calls nest inside fileUrl or expected lists.
 */
#pragma once

// Small icon files written by the tests themselves, so every fixture shows its own content.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QUrl>

namespace nookly::test::model {

// Fills the image with one colour and encodes it in the named format into an in-memory buffer.
inline QByteArray bitmapBytes(const char *format, QSize size = QSize(5, 3), QColor color = Qt::black)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

inline QByteArray svgBytes(const QString &width = QStringLiteral("30"),
                           const QString &height = QStringLiteral("20"))
{
    // Width and height also form the viewBox, so one unit is one pixel; the rectangle leaves a
    // 2-unit margin only at the default 30 by 20.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\"><rect x=\"2\" y=\"2\" width=\"26\" height=\"16\"/></svg>")
        .arg(width, height)
        .toUtf8();
}

// A one-page PDF of `points`, drawn with a filled square.
inline QByteArray pdfBytes(QSizeF points = QSizeF(40, 24))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this block so the PDF is finished in the buffer before
        // the bytes are returned.
        QPdfWriter writer(&buffer);
        // At 72 dpi one device unit is one point, so the square sits 4 points in and is 10 points
        // wide.
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.fillRect(QRectF(4, 4, 10, 10), Qt::black);
    }
    return bytes;
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    // section(u'/', 0, -2) is everything before the last slash, so writing a/b/c.png first makes
    // a/b.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

inline QString writePng(const QString &path, QSize size = QSize(5, 3))
{
    return writeFile(path, bitmapBytes("png", size));
}

inline QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace nookly::test::model
