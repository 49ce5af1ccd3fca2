#pragma once

// Finding the test icons on the screen: each is drawn in one pure colour, so its pixels are
// told apart from the panel's by colour alone.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QUrl>

#include <functional>

namespace nookly::test {

using PixelTest = std::function<bool(const QColor &)>;

inline bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 100 && c.blue() < 100;
}
inline bool isGreen(const QColor &c)
{
    return c.green() > 200 && c.red() < 100 && c.blue() < 100;
}
inline bool isBlue(const QColor &c)
{
    return c.blue() > 200 && c.red() < 100 && c.green() < 100;
}

// The icons the display tests show: a wide, a tall and a square one, in red, green and blue.
struct Icon {
    QSize size;
    QColor colour;
    PixelTest test;
};
inline const Icon kIcons[] = {
    {{64, 16}, Qt::red, isRed}, {{16, 64}, Qt::green, isGreen}, {{16, 16}, Qt::blue, isBlue}};

// The icons written as PNGs into `folder`, as the files a user adds; none when one could not be.
inline QList<QUrl> writeIcons(const QDir &folder)
{
    QList<QUrl> urls;
    for (int i = 0; i < 3; ++i) {
        QImage image(kIcons[i].size, QImage::Format_ARGB32);
        image.fill(kIcons[i].colour);
        const QString path = folder.filePath(QStringLiteral("icon%1.png").arg(i));
        if (!image.save(path))
            return {};
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

// The bounding box of the pixels of `image` that pass `test`, in the image's pixels.
inline QRect box(const QImage &image, const PixelTest &test)
{
    QRect result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                result |= QRect(x, y, 1, 1);
    return result;
}

} // namespace nookly::test
