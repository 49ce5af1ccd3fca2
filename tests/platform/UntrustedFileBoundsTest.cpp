// What an untrusted icon file may cost before anything is decoded: its size on disk, the pixels
// its embedded bitmaps declare, and the memory its decode reserves beside the others.

#include "platform/DecodeAllowance.h"
#include "platform/DrawingCache.h"
#include "platform/IconFileLimits.h"
#include "platform/Image.h"
#include "platform/ImageDecoding.h"
#include "platform/ImageFixtures.h"
#include "platform/SvgSanitizer.h"
#include "support/ResidentMemory.h"
#include "tests/library/HostileFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <unistd.h>

namespace nookly {
namespace {

// Builds a 20 × 20 SVG holding a 4 × 4 rect and one image element whose source attribute is named
// by the caller, the PNG bytes carried as a base64 data URI; the rect lets a test tell that the
// rest of the drawing survives when the image is dropped.
QByteArray svgWithImageAttribute(const QByteArray &attribute, const QByteArray &png)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"20\" height=\"20\"><rect width=\"4\" height=\"4\"/><image x=\"0\" y=\"0\" width=\"20\" "
           "height=\"20\" " +
           attribute + "=\"data:image/png;base64," + png.toBase64() + "\"/></svg>";
}

// A real, fully decodable PNG filled red, unlike the header-only ones below, whose declared sizes
// are never backed by pixels.
QByteArray redPng(const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    return test::encoded(picture, "PNG");
}

TEST(UntrustedFileBoundsTest, EmbeddedBitmapsAreJudgedByTheirHeaderWhateverTheAttribute)
{
    struct Row {
        const char *what;
        QByteArray attribute;
        QByteArray png;
        bool kept;
    };
    // The three refused rows carry only a PNG header, so their refusal can rest on nothing but the
    // size that header declares; the kept rows show that a small, real bitmap passes under either
    // attribute.
    const Row rows[] = {
        {"5600 × 5600 in xlink:href", "xlink:href", test::pngHeaderDeclaring(QSize(5600, 5600)), false},
        {"5600 × 5600 in href", "href", test::pngHeaderDeclaring(QSize(5600, 5600)), false},
        {"a wide strip beyond the pixels", "href", test::pngHeaderDeclaring(QSize(100000, 21)), false},
        {"4 × 4 in xlink:href", "xlink:href", redPng(QSize(4, 4)), true},
        {"4 × 4 in href", "href", redPng(QSize(4, 4)), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<QByteArray> out =
            svgSanitizer::sanitized(svgWithImageAttribute(row.attribute, row.png));
        // An empty result would mean the whole file was refused; only the image is meant to go, so
        // the copy must exist and still hold the rect.
        ASSERT_TRUE(out);
        EXPECT_EQ(out->contains("<image"), row.kept) << out->constData();
        EXPECT_TRUE(out->contains("<rect")) << out->constData();
        // Drawn in the one form the renderer reads.
        EXPECT_EQ(out->contains("xlink:href=\"data:image/png;base64,"), row.kept) << out->constData();
        // The leading space keeps "xlink:href=" from matching: a kept image is rewritten to
        // xlink:href, and no bare href survives from the input.
        EXPECT_FALSE(out->contains(" href=")) << out->constData();
    }
    // Two bitmaps each within the allowance, together beyond it: the second is left out.
    const QByteArray half = test::pngHeaderDeclaring(QSize(1024, 1536));
    const QByteArray two =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><image href=\"data:image/png;base64," +
        half.toBase64() + "\"/><image href=\"data:image/png;base64," + half.toBase64() + "\"/></svg>";
    const std::optional<QByteArray> out = svgSanitizer::sanitized(two);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->count("<image"), 1) << out->constData();
}

TEST(UntrustedFileBoundsTest, AnSvg2HrefImageIsDrawn)
{
    // No xlink namespace declared anywhere: the sanitized copy declares it.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><image "
                           "width=\"20\" height=\"20\" href=\"data:image/png;base64," +
                           redPng(QSize(4, 4)).toBase64() + "\"/></svg>";
    // fromData sanitizes before rendering, and the svg here declares no xlink namespace; the red
    // at (10, 10) and near the corner at (2, 17) shows the 4 × 4 bitmap scaled over the whole 20 ×
    // 20 box.
    const Image image = Image::fromData(svg);
    ASSERT_FALSE(image.isNull());
    const QImage drawn = image.render(QSize(20, 20));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(2, 17), QColor(Qt::red));
}

TEST(UntrustedFileBoundsTest, FilesAboveTheCapAreRefusedUnreadSparseOnesToo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // 127 MB each, nothing on disk: a reader that trusted the name would hold them whole.
    const qint64 size = qint64(127) << 20;
    ASSERT_GT(size, maxIconFileBytes);
    QStringList paths;
    for (const char *name : {"a.png", "b.svg", "c.pdf", "d.jpg"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(test::writeFile(path, test::pngHeaderDeclaring(QSize(16, 16))));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
        paths.append(path);
    }
    // The peak resident size can only grow, so a rise under 16 MB shows that none of the 127 MB
    // files was read, whatever its extension.
    const long before = test::maxResidentKilobytes();
    for (const QString &path : std::as_const(paths))
        EXPECT_TRUE(Image::fromFile(path).isNull()) << qPrintable(path);
    EXPECT_LT(test::maxResidentKilobytes() - before, 16 * 1024) << "a refused file was read";
}

TEST(UntrustedFileBoundsTest, ADecodeReservesItsWholeDecodedSizeNotOnlyItsScaledOne)
{
    // Decoded whole (16 MB), then scaled to 512 × 512 (1 MB).
    QImage whole(QSize(2048, 2048), QImage::Format_RGB32);
    whole.fill(Qt::blue);
    const QByteArray png = test::encoded(whole, "PNG");
    DecodeAllowance &allowance = DecodeAllowance::shared();
    // The shared allowance must start empty, or the room computed below would be off.
    ASSERT_EQ(allowance.reserved(), 0);
    // Room left beside this for a small decode, not for the whole picture.
    auto held = std::make_unique<DecodeAllowance::Grant>(allowance, DecodeAllowance::defaultBytes -
                                                                        DecodeAllowance::smallBytes);
    std::atomic<bool> done{false};
    QSize decoded;
    std::thread decode([&] {
        decoded = imageDecoding::decodeBitmap(png, QStringLiteral("png")).picture.size();
        done = true;
    });
    // For 300 ms the decode must still be waiting; releasing the grant then lets it go on, and
    // reserved() back at 0 after join shows the decode freed its own reservation too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the decode did not wait for room for its whole picture";
    held.reset();
    decode.join();
    EXPECT_EQ(decoded, QSize(512, 512));
    EXPECT_EQ(allowance.reserved(), 0);
}

TEST(UntrustedFileBoundsTest, AnIndexedBitmapIsShrunkInBandsAsAWholeScaleWouldShrinkIt)
{
    // Stripes and a gradient in 256 colours, 1500 × 900: the picture must match one smooth
    // scale of the whole, with no seam where the bands meet.
    QImage indexed(QSize(1500, 900), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 255 - i, (i * 7) % 256));
    indexed.setColorTable(colours);
    for (int y = 0; y < indexed.height(); ++y) {
        uchar *line = indexed.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            line[x] = uchar((x / 3 + y / 5) % 2 ? (x * 255) / 1500 : 255 - (y * 255) / 900);
    }
    const QByteArray bmp = test::encoded(indexed, "BMP");
    // The longer side goes to 512: 900 × 512 / 1500 is 307.2, so 307 rows.
    const QImage expected = indexed.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .scaled(QSize(512, 307), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const imageDecoding::Decoded decoded = imageDecoding::decodeBitmap(bmp, QStringLiteral("bmp"));
    ASSERT_EQ(decoded.picture.size(), expected.size());
    // natural keeps the file's own size while picture holds the shrunk one.
    EXPECT_EQ(decoded.natural, indexed.size());
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = decoded.picture.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 2);

    // 5600 × 5600 in 8 bits: 30 MB decoded, 120 MB as one 32-bit copy.
    const long before = test::maxResidentKilobytes();
    const imageDecoding::Decoded bomb =
        imageDecoding::decodeBitmap(test::hostile::rleBmpBomb(), QStringLiteral("bmp"));
    EXPECT_EQ(bomb.picture.size(), QSize(512, 512));
    EXPECT_LT(test::maxResidentKilobytes() - before, 64 * 1024);
}

TEST(DrawingCacheTest, AReplacedDrawingIsCountedOnce)
{
    QImage small(16, 16, QImage::Format_ARGB32_Premultiplied); // 1 KB
    QImage large(32, 32, QImage::Format_ARGB32_Premultiplied); // 4 KB
    // Room for four 4 KB drawings: 16 KB.
    DrawingCache cache(large.sizeInBytes() * 4);
    const auto key = [](quint64 image) { return DrawingCache::Key{image, QSize(32, 32), 1.0, std::nullopt}; };
    cache.insert(key(1), large);
    cache.insert(key(2), large);
    // Redrawn again and again under one key: only the last drawing counts, and the other
    // image's drawing stays.
    for (int i = 0; i < 10; ++i)
        cache.insert(key(1), i % 2 ? large : small);
    EXPECT_EQ(cache.bytes(), 2 * large.sizeInBytes());
    EXPECT_EQ(cache.count(), 2);
    EXPECT_FALSE(cache.find(key(2)).isNull());
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0);
}

} // namespace
} // namespace nookly
