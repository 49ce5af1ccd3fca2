/*
 * Checks Image::fromFile and Image::fromData across bitmap and vector formats, with inputs built
 * by the ImageFixtures encoders. Bitmap cases are compared by pixel size, pixel format and the
 * colour of one sample pixel in each half. Vector cases are compared by point size and by
 * unchanged source bytes. Further tests cover content winning over extension, multi-size icons,
 * damaged input, special files, and QImageReader's allocation limit, which the last test lowers
 * and then restores. Each file is written into the fixture's temporary folder.
 */
#include "platform/Image.h"
#include "platform/ImageFixtures.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nookly {
namespace {

// One bitmap format: the extension the file is named with, a maker of its bytes, and whether its
// encoding may shift colours.
struct BitmapCase {
    const char *extension;
    std::function<QByteArray()> make;
    bool lossy;
};

// The heic maker returns an empty array when no HEVC encoder exists, and its picture is scaled to
// 64×48, unlike the 24×16 used by every other format.
std::vector<BitmapCase> bitmapCases()
{
    const QImage picture = test::twoColorPicture();
    return {
        {"png", [=] { return test::encoded(picture, "png"); }, false},
        {"jpg", [=] { return test::encoded(picture, "jpg"); }, true},
        {"jpeg", [=] { return test::encoded(picture, "jpeg"); }, true},
        {"tif", [=] { return test::encoded(picture, "tiff"); }, false},
        {"tiff", [=] { return test::encoded(picture, "tiff"); }, false},
        {"bmp", [=] { return test::encoded(picture, "bmp"); }, false},
        {"ico", [=] { return test::encoded(picture, "ico"); }, false},
        {"webp", [=] { return test::encoded(picture, "webp"); }, true},
        {"gif", [=] { return test::gifOf(picture); }, false},
        {"heic", [=] { return test::heicOf(picture.scaled(64, 48)).value_or(QByteArray()); }, true},
    };
}

class ImageDecodingTest : public ::testing::Test {
  protected:
    // Paths lie under dir_, which is removed together with the fixture after each test.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir_;
};

// Each colour channel may differ by up to tolerance, but alpha must be exactly opaque.
bool near(QRgb actual, QColor expected, int tolerance)
{
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance && qAlpha(actual) == 255;
}

TEST_F(ImageDecodingTest, DecodesEveryAcceptedBitmapFormatWithItsPixelSize)
{
    for (const BitmapCase &c : bitmapCases()) {
        SCOPED_TRACE(c.extension);
        const QByteArray bytes = c.make();
        // GTEST_SKIP ends the whole loop, so heic must stay last in bitmapCases or the formats
        // after it would go unchecked.
        if (bytes.isEmpty() && QByteArray(c.extension) == "heic")
            GTEST_SKIP() << "no HEVC encoder to make a HEIC fixture";
        ASSERT_FALSE(bytes.isEmpty());
        const Image image = Image::fromFile(write(QStringLiteral("icon.") + c.extension, bytes));
        ASSERT_FALSE(image.isNull());
        // A bitmap reports its pixel size twice: as naturalPixelSize and, in floating point, as
        // size.
        const QSize expected = QByteArray(c.extension) == "heic" ? QSize(64, 48) : QSize(24, 16);
        EXPECT_EQ(image.kind(), Image::Kind::Bitmap);
        EXPECT_EQ(image.naturalPixelSize(), expected);
        EXPECT_EQ(image.size(), QSizeF(expected));
        EXPECT_TRUE(image.vectorData().isEmpty());
        const QImage bitmap = image.bitmap();
        // Every format, whether or not it carries alpha, is expected in premultiplied ARGB32.
        EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
        // 40 per channel leaves room for lossy compression; lossless formats must match exactly.
        const int tolerance = c.lossy ? 40 : 0;
        // twoColorPicture is red on x 0–11 and blue on x 12–23. Sampling x 2 and width−3 (21 for a
        // width of 24, 61 for heic's 64) stays well inside each half.
        EXPECT_TRUE(near(bitmap.pixel(2, 8), Qt::red, tolerance)) << Qt::hex << bitmap.pixel(2, 8);
        EXPECT_TRUE(near(bitmap.pixel(bitmap.width() - 3, 8), Qt::blue, tolerance));
    }
}

TEST_F(ImageDecodingTest, DecodesVectorSourcesWithTheirPointSize)
{
    const QByteArray pdf = test::pdfWithLeftHalfBlack(QSizeF(30, 20));
    const QByteArray svg = test::svgWithLeftHalfBlack(QSizeF(18, 12));
    const Image fromPdf = Image::fromFile(write(QStringLiteral("a.pdf"), pdf));
    const Image fromSvg = Image::fromFile(write(QStringLiteral("b.svg"), svg));
    ASSERT_FALSE(fromPdf.isNull());
    ASSERT_FALSE(fromSvg.isNull());
    EXPECT_EQ(fromPdf.kind(), Image::Kind::Pdf);
    EXPECT_EQ(fromSvg.kind(), Image::Kind::Svg);
    EXPECT_EQ(fromPdf.size(), QSizeF(30, 20));
    EXPECT_EQ(fromSvg.size(), QSizeF(18, 12));
    // Vector sources have no natural pixel size, and vectorData hands back the input bytes
    // unchanged.
    EXPECT_EQ(fromPdf.naturalPixelSize(), std::nullopt);
    EXPECT_EQ(fromSvg.naturalPixelSize(), std::nullopt);
    EXPECT_EQ(fromPdf.vectorData(), pdf);
    EXPECT_EQ(fromSvg.vectorData(), svg);
    // A PDF carries no bitmap until it is rendered.
    EXPECT_TRUE(fromPdf.bitmap().isNull());
}

TEST_F(ImageDecodingTest, SvgSizeIsItsRootSizeWithFractions)
{
    // Lengths convert to points at 72 per inch. Thus 1in is 72, 2pc is 24, 25.4mm is 72, and 10mm
    // is 720/25.4 ≈ 28.35. Width and height win over viewBox, px counts as one point, units ignore
    // case, and surrounding spaces are trimmed.
    const std::pair<const char *, QSizeF> cases[] = {
        {R"(width="17.5" height="10.25")", QSizeF(17.5, 10.25)},
        {R"(width="22px" height="16px" viewBox="0 0 11 8")", QSizeF(22, 16)},
        {R"(viewBox="0 0 12.5 7.5")", QSizeF(12.5, 7.5)},
        {R"(width="0" height="10")", QSizeF(0, 10)}, // still an image, only of no width
        {R"(width="16.5pt" height="1in")", QSizeF(16.5, 72)},
        {R"(width="2pc" height="0.5in")", QSizeF(24, 36)},
        {R"(width="25.4mm" height="2.54cm")", QSizeF(72, 72)},
        {R"(width="10mm" height="1cm")", QSizeF(720 / 25.4, 72 / 2.54)},
        {R"(width="12 " height=" 8PX")", QSizeF(12, 8)},
    };
    for (const auto &[attributes, expected] : cases) {
        const QByteArray svg = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + attributes +
                               R"(><rect width="1" height="1"/></svg>)";
        const Image image = Image::fromData(svg, QStringLiteral("svg"));
        ASSERT_FALSE(image.isNull()) << attributes;
        // NEAR rather than equality, because the mm and cm conversions are not exact in floating
        // point.
        EXPECT_NEAR(image.size().width(), expected.width(), 1e-9) << attributes;
        EXPECT_NEAR(image.size().height(), expected.height(), 1e-9) << attributes;
    }
}

TEST_F(ImageDecodingTest, SvgNotRecognisedByItsStartIsStillAVectorSource)
{
    const QByteArray root =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="30.5" height="20"><rect width="9" height="9"/></svg>)";
    // Neither case starts with <svg. One has a preamble longer than 5000 bytes; the other has a
    // comment holding the PDF signature, which must not make it read as a PDF.
    const QByteArray cases[] = {
        "<?xml version=\"1.0\"?>\n<!-- " + QByteArray(5000, 'x') + " -->\n" + root, // a long preamble
        "<!-- made from %PDF-1.4 -->\n" + root, // text that looks like a PDF header
    };
    for (const QByteArray &svg : cases) {
        const Image image = Image::fromData(svg, QStringLiteral("svg"));
        EXPECT_EQ(image.kind(), Image::Kind::Svg) << svg.left(40).constData();
        EXPECT_EQ(image.size(), QSizeF(30.5, 20));
        EXPECT_EQ(image.naturalPixelSize(), std::nullopt);
    }
}

TEST_F(ImageDecodingTest, ContentDecidesOverTheExtension)
{
    const QImage picture = test::twoColorPicture();
    // JPEG bytes under a .png name still decode to 24×16, and an SVG named .png is still an SVG.
    // fromData without an extension also recognises a PDF.
    EXPECT_EQ(Image::fromFile(write(QStringLiteral("really-jpeg.png"), test::encoded(picture, "jpg")))
                  .naturalPixelSize(),
              QSize(24, 16));
    EXPECT_EQ(
        Image::fromFile(write(QStringLiteral("really-svg.png"), test::svgWithLeftHalfBlack(QSizeF(8, 8))))
            .kind(),
        Image::Kind::Svg);
    EXPECT_EQ(Image::fromData(test::pdfWithLeftHalfBlack(QSizeF(8, 8))).kind(), Image::Kind::Pdf);
}

TEST_F(ImageDecodingTest, MultiSizeIconTakesTheFirstListedEntry)
{
    // Entries listed 32 then 16 give 32, and 16, 48, 32 gives 16: list order decides, not the
    // largest side.
    EXPECT_EQ(Image::fromData(test::icoWithSizes({32, 16}), QStringLiteral("ico")).naturalPixelSize(),
              QSize(32, 32));
    EXPECT_EQ(Image::fromData(test::icoWithSizes({16, 48, 32}), QStringLiteral("ico")).naturalPixelSize(),
              QSize(16, 16));
}

TEST_F(ImageDecodingTest, TruncatedOrCorruptFilesGiveTheNullImage)
{
    std::vector<std::pair<QString, QByteArray>> fixtures;
    for (const BitmapCase &c : bitmapCases())
        fixtures.emplace_back(QString::fromLatin1(c.extension), c.make());
    fixtures.emplace_back(QStringLiteral("pdf"), test::pdfWithLeftHalfBlack(QSizeF(30, 20)));
    fixtures.emplace_back(QStringLiteral("svg"), test::svgWithLeftHalfBlack(QSizeF(30, 20)));

    for (const auto &[extension, bytes] : fixtures) {
        if (bytes.isEmpty())
            continue; // no HEIC encoder here
        // Two damaged copies: one cut to half its length, and one with every third byte from
        // offset 8 XOR-ed. The first 8 bytes are left as they were, so the start still looks like
        // the format while the body is broken.
        const QByteArray truncated = bytes.left(bytes.size() / 2);
        QByteArray scrambled = bytes;
        for (qsizetype i = 8; i < scrambled.size(); i += 3)
            scrambled[i] = char(scrambled[i] ^ 0x5A);
        for (const auto &[kind, damaged] :
             {std::pair{"truncated", truncated}, std::pair{"scrambled", scrambled},
              std::pair{"empty", QByteArray()}}) {
            SCOPED_TRACE((extension + QLatin1Char(' ') + QLatin1String(kind)).toStdString());
            // Each damaged input must give the null image both from a file and from memory.
            EXPECT_TRUE(Image::fromFile(write(QStringLiteral("bad.") + extension, damaged)).isNull());
            EXPECT_TRUE(Image::fromData(damaged, extension).isNull());
        }
    }
}

TEST_F(ImageDecodingTest, SpecialFilesNamedLikeIconsAreNeverOpened)
{
    const QString fifo = dir_.filePath(QStringLiteral("waiting.png"));
    // A FIFO named like an icon; opening it for reading blocks until some writer opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const QString socketPath = dir_.filePath(QStringLiteral("listening.svg"));
    int listener = -1;
    ASSERT_NO_FATAL_FAILURE(test::bindUnixSocket(socketPath, listener));
    ASSERT_EQ(::listen(listener, 1), 0);

    const QString folder = dir_.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkdir(folder));

    for (const QString &path : {fifo, socketPath, folder}) {
        SCOPED_TRACE(path.toStdString());
        // Opening the FIFO for reading would wait for a writer for ever; the guard turns that
        // into a failure and then releases the reader.
        auto decoded = std::async(std::launch::async, [path] { return Image::fromFile(path); });
        if (decoded.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            ADD_FAILURE() << "blocked on " << path.toStdString();
            // Only the FIFO can block, so the writer is always opened on it; a non-blocking write
            // open fails when no reader is waiting, hence the check on writer.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_TRUE(decoded.get().isNull());
    }
    ::close(listener);
}

TEST_F(ImageDecodingTest, ImagesAboveTheAllocationLimitAreSkipped)
{
    // 40000 × 40000 pixels would take 6.4 GB: refused from the header, before any allocation.
    EXPECT_TRUE(
        Image::fromFile(write(QStringLiteral("huge.png"), test::pngHeaderDeclaring(QSize(40000, 40000))))
            .isNull());

    const int saved = QImageReader::allocationLimit();
    // One megabyte, while 1024×512 pixels at 4 bytes each decode to 2 MB, so the PNG below must be
    // refused.
    QImageReader::setAllocationLimit(1);           // megabytes
    QImage wide(1024, 512, QImage::Format_ARGB32); // 2 MB decoded
    wide.fill(Qt::green);
    EXPECT_TRUE(Image::fromData(test::encoded(wide, "png")).isNull());
    // Without an HEVC encoder heicOf gives nullopt and this check is left out; 600×600×4 bytes is
    // 1.44 MB, also over the limit.
    if (const std::optional<QByteArray> heic = test::heicOf(wide.scaled(600, 600))) {
        EXPECT_TRUE(Image::fromData(*heic).isNull());
    }
    const Image svg = Image::fromData(test::svgWithLeftHalfBlack(QSizeF(10, 10)));
    const Image pdf = Image::fromData(test::pdfWithLeftHalfBlack(QSizeF(10, 10)));
    // Rendering obeys the same limit: 1024×512 is refused for both SVG and PDF, while 256×256
    // needs 256 KB and fits.
    EXPECT_TRUE(svg.render(QSize(1024, 512)).isNull());
    EXPECT_TRUE(pdf.render(QSize(1024, 512)).isNull());
    EXPECT_FALSE(pdf.render(QSize(256, 256)).isNull());
    // The limit is restored before the last check, which shows that the same PNG decodes once the
    // limit allows it.
    QImageReader::setAllocationLimit(saved);
    EXPECT_FALSE(Image::fromData(test::encoded(wide, "png")).isNull());
}

} // namespace
} // namespace nookly
