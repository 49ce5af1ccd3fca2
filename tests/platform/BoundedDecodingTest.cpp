#include "platform/DrawingCache.h"
#include "platform/Image.h"
#include "platform/ImageDecoding.h"
#include "platform/ImageFixtures.h"
#include "support/ResidentMemory.h"
#include "tests/library/HostileFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>

namespace nookly {
namespace {

using imageDecoding::maxDecodedSide;
using namespace test::hostile;

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A PNG at the strongest compression: 5600² of one colour in a few hundred kilobytes, where the
// fixtures' usual encoding stores it nearly raw (125 MB, beyond the size of any icon file).
QByteArray smallPng(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);
    return writer.write(picture) ? bytes : QByteArray();
}

// An ICO whose one entry is `png`, listed as 256 × 256 as the format allows no more.
QByteArray icoAround(const QByteArray &png)
{
    QByteArray ico = littleEndian16(0) + littleEndian16(1) + littleEndian16(1);
    ico += QByteArray(4, '\0') + littleEndian16(1) + littleEndian16(32) +
           littleEndian32(quint32(png.size())) + littleEndian32(22);
    return ico + png;
}

// A GIF of `screen` with a colour table of black, red, green and blue, background colour
// `background`, colour 0 transparent when asked, and one frame of colour 1 (red) over `frame`.
// Each pixel is coded after a clear code, so the codes keep their shortest width.
QByteArray gifWithFrame(QSize screen, QRect frame, int background, bool transparent)
{
    QByteArray gif("GIF89a");
    gif += littleEndian16(screen.width()) + littleEndian16(screen.height()) + QByteArray(1, '\x81') +
           QByteArray(1, char(background)) + QByteArray(1, '\0');
    gif += QByteArray("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 12);
    if (transparent)
        gif += QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    gif += QByteArray("\x2C", 1) + littleEndian16(frame.x()) + littleEndian16(frame.y()) +
           littleEndian16(frame.width()) + littleEndian16(frame.height()) + QByteArray(1, '\0');
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < frame.width() * frame.height(); ++i) {
        put(4); // clear
        put(1); // red
    }
    put(5); // end
    if (count > 0)
        codes += char(bits & 0xFF);
    gif += QByteArray(1, '\x02');
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + QByteArray("\x00\x3B", 2);
}

// Replaces the file's bytes and dates it an hour back, so it is told apart from what was read
// however quickly the two writes follow each other.
void rewrite(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(test::writeFile(path, bytes));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

bool near(const QColor &actual, const QColor &expected, int tolerance = 8)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

class BoundedDecodingTest : public ::testing::Test {
  protected:
    void SetUp() override { DrawingCache::decodedPictures().clear(); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BoundedDecodingTest, SmallFilesDeclaringHugePicturesDecodeSmallAndKeepTheirTrueSize)
{
    const QSize huge(5600, 5600);
    const QImage blue = solid(huge, Qt::blue);
    struct Row {
        const char *name;
        QByteArray bytes;
        QSize natural;
        std::optional<QColor> centre;
    };
    const Row rows[] = {
        {"bomb.gif", gifScreenBomb(), QSize(5000, 5000), QColor(Qt::transparent)},
        {"rle.bmp", rleBmpBomb(), huge, std::nullopt},
        {"inside.ico", icoAround(smallPng(blue)), huge, QColor(Qt::blue)},
        {"photo.jpg", test::encoded(blue, "jpeg"), huge, QColor(Qt::blue)},
        {"photo.webp", test::encoded(blue, "webp"), huge, QColor(Qt::blue)},
        {"large.png", smallPng(blue), huge, QColor(Qt::blue)},
    };
    EXPECT_EQ(rows[0].bytes.size(), 43);
    EXPECT_EQ(rows[1].bytes.size(), 1080);

    const long before = test::residentKilobytes();
    QList<Image> kept;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Image image = Image::fromFile(write(QString::fromLatin1(row.name), row.bytes));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.naturalPixelSize(), row.natural);
        EXPECT_EQ(image.size(), QSizeF(row.natural));
        const QImage picture = image.bitmap();
        EXPECT_EQ(std::max(picture.width(), picture.height()), maxDecodedSide);
        if (row.centre) {
            const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            EXPECT_TRUE(near(centre, *row.centre)) << qPrintable(centre.name(QColor::HexArgb));
        }
        kept.append(image);
    }
    // What stays is the small pictures: a few megabytes, where each file once kept 100 to 120.
    EXPECT_LT(test::residentKilobytes() - before, 100 * 1024);
}

TEST_F(BoundedDecodingTest, AFrameOnAHugeScreenIsPlacedWhereTheReaderWouldPutIt)
{
    // The 1 × 1 red frame at (2500, 2500) of 5000: the middle of the 512-pixel picture.
    const Image bomb = Image::fromFile(write(QStringLiteral("middle.gif"), gifScreenBomb(2500, 2500)));
    ASSERT_FALSE(bomb.isNull());
    const QImage picture = bomb.bitmap();
    EXPECT_EQ(qRed(picture.pixel(256, 256)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(10, 10)), 0);

    // Against Qt's own composition of the whole screen, on a screen small enough to compare:
    // the rest filled with the background colour (green), or left transparent.
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "background colour");
        const QByteArray gif = gifWithFrame(QSize(1024, 768), QRect(300, 200, 200, 100), 2, transparent);
        const QImage whole = QImage::fromData(gif).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(whole.size(), QSize(1024, 768));
        const imageDecoding::Decoded decoded = imageDecoding::decodeBitmap(gif, {}, maxDecodedSide);
        ASSERT_EQ(decoded.natural, QSize(1024, 768));
        ASSERT_EQ(decoded.picture.size(), QSize(512, 384));
        for (const QPoint at : {QPoint(5, 5), QPoint(200, 125), QPoint(400, 300), QPoint(149, 99)}) {
            EXPECT_EQ(decoded.picture.pixel(at), whole.pixel(at * 2)) << at.x() << "," << at.y();
        }
    }
}

TEST_F(BoundedDecodingTest, PicturesLiveInOneBudgetAndComeBackFromTheirFiles)
{
    // More pictures than the budget holds: it keeps to its bound, and every image still draws.
    const int count = int(DrawingCache::picturesBudgetBytes / (4 * maxDecodedSide * maxDecodedSide)) + 12;
    QList<Image> images;
    for (int i = 0; i < count; ++i) {
        const QColor colour = QColor::fromRgb(i, 255 - i, 128);
        images.append(Image::fromFile(
            write(QStringLiteral("p%1.png").arg(i), test::encoded(solid(QSize(600, 600), colour), "png"))));
        ASSERT_FALSE(images.last().isNull());
    }
    EXPECT_LE(DrawingCache::decodedPictures().bytes(), DrawingCache::picturesBudgetBytes);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(images[i].render(QSize(8, 8)).pixelColor(4, 4), QColor::fromRgb(i, 255 - i, 128)) << i;

    // A file changed after it was read is not taken for the picture: nothing is drawn.
    const QString path =
        write(QStringLiteral("changing.png"), test::encoded(solid(QSize(40, 40), Qt::red), "png"));
    const Image image = Image::fromFile(path);
    DrawingCache::decodedPictures().clear();
    EXPECT_EQ(image.bitmap().pixelColor(0, 0), QColor(Qt::red));
    rewrite(path, test::encoded(solid(QSize(40, 40), Qt::green), "png"));
    DrawingCache::decodedPictures().clear();
    EXPECT_TRUE(image.bitmap().isNull());
    EXPECT_TRUE(image.render(QSize(20, 20)).isNull());
}

TEST_F(BoundedDecodingTest, MorePixelsAreReadAgainFromTheFileWhenAskedFor)
{
    const QString path =
        write(QStringLiteral("wide.png"), test::encoded(solid(QSize(2000, 1000), Qt::blue), "png"));
    const Image image = Image::fromFile(path);
    ASSERT_EQ(image.bitmap().size(), QSize(512, 256));
    EXPECT_EQ(image.withDetailFor(1024).bitmap().size(), QSize(1024, 512));
    EXPECT_EQ(image.withDetailFor(4000).bitmap().size(), QSize(2000, 1000)); // no more than the file has
    EXPECT_EQ(image.withDetailFor(300).bitmap().size(), QSize(512, 256));

    // Bitmaps made in memory keep all their pixels; a changed file gives no more than before.
    EXPECT_EQ(Image::fromBitmap(solid(QSize(2000, 1000), Qt::red)).bitmap().size(), QSize(2000, 1000));
    rewrite(path, test::encoded(solid(QSize(2000, 1000), Qt::red), "png"));
    EXPECT_EQ(image.withDetailFor(1024).bitmap().size(), QSize(512, 256));
}

} // namespace nookly
