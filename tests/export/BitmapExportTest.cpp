/*
 * Exports bitmap candidates as image sets and checks the PNGs by their raw header bytes and by
 * their pixels. bitmapCandidate wraps an in-memory Image, solid makes an opaque one-colour source,
 * and header reads size, bit depth and colour type straight from each file. The fixture's exportAt
 * writes Star.imageset into a per-test temporary folder, and png(scale) names the file written for
 * 1x, 2x or 3x. The tests cover the square side at several base sizes, how a non-square source is
 * centred, an empty image, and how a large source is shrunk.
 */
#include "export/IconExporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>
#include <QtEndian>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// Each call gets fresh ids; the raster derivation is what makes the export write PNGs. The URL
// names a file that is not on disk, so the picture is only the one held in memory.
IconCandidate bitmapCandidate(const Image &image)
{
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = QUuid::createUuid();
    candidate.url = QUrl::fromLocalFile(QStringLiteral("/nonexistent/Star.png"));
    candidate.displayName = QStringLiteral("Star");
    candidate.derivation = Derivation::sourceRaster;
    candidate.image = image;
    return candidate;
}

// The red channel of 200 is what the centring test looks for inside the drawn band.
Image solid(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 0, 0));
    return Image::fromBitmap(image);
}

// All zeros stands for "not a readable PNG", so a missing or broken file fails every check below
// instead of crashing.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colorType = 0; // 6: RGBA
};

// The first 26 bytes hold the 8-byte signature, the 4-byte chunk length, the chunk type at 12,
// then the big-endian width at 16 and height at 20, the bit depth at 24 and the colour type at 25.
// A short read, a wrong signature or a first chunk other than IHDR gives zeros.
PngHeader header(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(26);
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    return {qFromBigEndian<quint32>(data + 16), qFromBigEndian<quint32>(data + 20), data[24], data[25]};
}

class BitmapExportTest : public ::testing::Test {
  protected:
    QString png(int scale) const
    {
        return dir.filePath(QStringLiteral("Star.imageset/Star@%1x.png").arg(scale));
    }
    // Only the base size is set; every other option keeps its default. Calling it again writes
    // over the same image set.
    void exportAt(const Image &image, double baseSize)
    {
        ExportOptions options;
        options.baseSize = baseSize;
        IconExporter::exportImageset(bitmapCandidate(image),
                                     QUrl::fromLocalFile(dir.filePath("Star.imageset")),
                                     QStringLiteral("Star"), options);
    }

    QTemporaryDir dir;
};

// The 10 x 30 source is not square, yet every PNG must be a square whose side is the base size
// times the scale, rounded: 5.5 gives 6 at 1x and 11 at 2x.
TEST_F(BitmapExportTest, PngsAreRgbaSquaresOfTheRoundedSide)
{
    struct Case {
        double baseSize;
        quint32 sides[3];
    };
    // Halves round away from zero: 5.5 x 3 = 16.5 gives 17.
    const Case cases[] = {{16, {16, 32, 48}}, {22, {22, 44, 66}}, {48, {48, 96, 144}}, {5.5, {6, 11, 17}}};
    // Every case exports into the same folder, so each one also checks that the previous set's
    // files were replaced.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.baseSize);
        exportAt(solid(10, 30), c.baseSize);
        for (int scale = 1; scale <= 3; ++scale) {
            const PngHeader h = header(png(scale));
            EXPECT_EQ(h.width, c.sides[scale - 1]);
            EXPECT_EQ(h.height, c.sides[scale - 1]);
            EXPECT_EQ(h.bitDepth, 8);
            EXPECT_EQ(h.colorType, 6);
        }
    }
}

// Rows 0 to 11 and 36 to 47 must be fully transparent and rows 12 to 35 fully opaque with the
// source's red; ASSERT stops at the first wrong pixel rather than reporting thousands.
TEST_F(BitmapExportTest, AWideIconIsCentredBetweenTransparentRows)
{
    // 32 x 16 at 48 px: factor 1.5, drawn at y 12 with height 24.
    exportAt(solid(32, 16), 16);
    const QImage square = QImage(png(3)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(square.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y) {
        const bool inside = y >= 12 && y < 36;
        for (int x = 0; x < 48; ++x) {
            const QRgb pixel = square.pixel(x, y);
            ASSERT_EQ(qAlpha(pixel), inside ? 255 : 0) << x << "," << y;
            if (inside) {
                ASSERT_EQ(qRed(pixel), 200) << x << "," << y;
            }
        }
    }
}

// Even with no picture the set holds Contents.json and all three PNGs, each 16 x scale pixels wide
// with every pixel transparent.
TEST_F(BitmapExportTest, AnImageWithoutAreaGivesThreeTransparentPngs)
{
    exportAt(Image(), 16);
    EXPECT_EQ(QDir(dir.filePath("Star.imageset")).entryList(QDir::Files, QDir::Name),
              (QStringList{"Contents.json", "Star@1x.png", "Star@2x.png", "Star@3x.png"}));
    for (int scale = 1; scale <= 3; ++scale) {
        const QImage square = QImage(png(scale)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(square.width(), 16 * scale);
        for (int y = 0; y < square.height(); ++y)
            for (int x = 0; x < square.width(); ++x)
                ASSERT_EQ(qAlpha(square.pixel(x, y)), 0);
    }
}

// 480 pixels shrink to 16, so each output pixel covers 30 source columns, of which 2 (at offsets
// 14 and 15) are black. Averaging gives about 255 x 28 / 30, near 238, above the bound of 200.
TEST_F(BitmapExportTest, ALargeSourceIsAveragedNotSampled)
{
    // Thin black lines at the middle of every 30-pixel stretch that one output pixel covers:
    // sampling hits them and gives dark columns, averaging leaves a light grey.
    QImage source(480, 480, QImage::Format_ARGB32);
    source.fill(Qt::white);
    {
        QPainter painter(&source);
        for (int x = 14; x < 480; x += 30)
            painter.fillRect(x, 0, 2, 480, Qt::black);
    }
    exportAt(Image::fromBitmap(source), 16);
    const QImage square = QImage(png(1)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(square.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_GT(qGray(square.pixel(x, y)), 200) << x << "," << y;
}

} // namespace
} // namespace nookly
