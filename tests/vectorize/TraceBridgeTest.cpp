/*
 * Tests how the trace bridge turns an Image and VectorizerParams into an RGBA canvas for the
 * engine and turns the engine's strings into a TraceResult or a VectorizerError. Most tests pass
 * FakeEngine's function pointers, which copy the canvas and parameters into static fields and
 * return heap strings whose frees are counted. Because that state is static, each test calls reset
 * before tracing and reads the fields afterwards. The cases cover canvas sizing, component-to-byte
 * rounding, centring on white, thickness, inversion under feather, clamping, failure paths and one
 * trace through the real engine.
 */
#include "vectorize/TraceBridge.h"

#include "platform/Image.h"
#include "tests/platform/ImageFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace nookly {
namespace {

using traceBridge::canvasSide;
using traceBridge::componentByte;

// The image is ARGB32, filled with one colour (black by default), and wrapped with
// Image::fromBitmap.
Image bitmap(QSize size, QColor colour = Qt::black)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return Image::fromBitmap(image);
}

// A stand-in engine: records what it was given and answers what the test set up. Its strings
// are counted as they are freed, so a leak or a double free shows.
struct FakeEngine {
    // The last canvas the bridge passed in, width × height × 4 bytes of RGBA in row order; pixel()
    // reads from it.
    static inline std::vector<std::uint8_t> pixels;
    static inline std::size_t width = 0;
    static inline std::size_t filterSpeckle = 0;
    static inline std::uint32_t pathPrecision = 0;
    static inline double segmentLength = 0;
    static inline std::uint8_t mode = 0;
    static inline const char *answer = nullptr; // copied to the heap; NULL returns NULL
    static inline const char *errorText = nullptr;
    // Number of frees for each handed-out string. copy sets each count to 0, so freeing a pointer
    // that copy never returned adds a key, and the size check in expectEachFreedOnce then fails.
    static inline std::map<char *, int> frees;
    static inline std::vector<char *> handedOut;

    static char *copy(const char *s)
    {
        char *out = new char[std::strlen(s) + 1];
        std::strcpy(out, s);
        handedOut.push_back(out);
        frees[out] = 0;
        return out;
    }
    // Stores what it was given, then either returns a copy of `answer` or, when `answer` is null,
    // returns null and sets *errorOut only if errorText is set. This lets a test give the bridge
    // an error string or no string at all.
    static char *trace(const std::uint8_t *rgba, std::size_t w, std::size_t h, std::size_t speckle,
                       std::int32_t, std::int32_t, std::int32_t, std::uint32_t precision, double segment,
                       std::uint8_t m, bool, char **errorOut)
    {
        pixels.assign(rgba, rgba + w * h * 4);
        width = w;
        filterSpeckle = speckle;
        pathPrecision = precision;
        segmentLength = segment;
        mode = m;
        if (!answer) {
            if (errorText && errorOut)
                *errorOut = copy(errorText);
            return nullptr;
        }
        return copy(answer);
    }
    static void freeString(char *s)
    {
        // ASSERT in a void function returns at once, so a null pointer is neither counted nor
        // deleted.
        ASSERT_NE(s, nullptr);
        ++frees[s];
        delete[] s;
    }
    // Call this before each scenario. Without it, frees and handedOut carry over from earlier
    // traces and the per-test counts are wrong.
    static void reset(const char *svg, const char *error = nullptr)
    {
        answer = svg;
        errorText = error;
        frees.clear();
        handedOut.clear();
    }
    static TraceEngine engine() { return TraceEngine{&trace, &freeString}; }
    static QRgb pixel(int x, int y)
    {
        // Offset of pixel (x, y). For example, (100, 49) on a 200-wide canvas is 4 × (49 × 200 +
        // 100) = 39600.
        const std::uint8_t *p = pixels.data() + 4 * (std::size_t(y) * width + std::size_t(x));
        return qRgba(p[0], p[1], p[2], p[3]);
    }
    // Checks that every string the engine returned was freed exactly once, and that no other
    // pointer was freed.
    static void expectEachFreedOnce()
    {
        for (char *s : handedOut)
            EXPECT_EQ(frees[s], 1);
        EXPECT_EQ(frees.size(), handedOut.size());
    }
};

const char *const tinySvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"></svg>";

// The table fixes the side: a bitmap whose longer side is below 128 is raised to 128 (16, 127, and
// even 50 at resolution 10). A longer side above the resolution is cut to it (1024 at 256 gives
// 256), but never below 32 (300 at 10 gives 32). A PDF or a null image takes the resolution, also
// with 32 as the floor.
TEST(TraceBridgeTest, CanvasSide)
{
    const Image pdf = Image::fromData(test::pdfWithLeftHalfBlack(QSizeF(40, 20)));
    ASSERT_EQ(pdf.kind(), Image::Kind::Pdf);
    struct Case {
        Image image;
        std::int64_t resolution;
        std::int64_t side;
    };
    const Case cases[] = {
        {bitmap(QSize(16, 16)), 256, 128},
        {bitmap(QSize(200, 100)), 256, 200},
        {bitmap(QSize(1024, 1024)), 256, 256},
        {bitmap(QSize(127, 20)), 256, 128},
        {bitmap(QSize(300, 300)), 10, 32},
        {bitmap(QSize(50, 50)), 10, 128},
        {pdf, 256, 256},
        {pdf, 10, 32},
        {Image(), 256, 256},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3")
                         .arg(c.image.size().width())
                         .arg(c.image.size().height())
                         .arg(c.resolution)
                         .toStdString());
        EXPECT_EQ(canvasSide(c.image, c.resolution), c.side);
    }
}

// The expected bytes round component × 255 to the nearest integer and clamp: 0.5 gives 127.5,
// which rounds up to 128, and 127.49/255 gives 127. NaN and negatives give 0; anything above 1,
// including +infinity, gives 255.
TEST(TraceBridgeTest, ComponentBytes)
{
    const std::pair<double, int> cases[] = {
        {0.5, 128},
        {std::nan(""), 0},
        {-0.2, 0},
        {0.0, 0},
        {1.0, 255},
        {1.7, 255},
        {2.0 / 255.0, 2},
        {127.49 / 255.0, 127},
        {std::numeric_limits<double>::infinity(), 255},
    };
    for (const auto &[component, byte] : cases)
        EXPECT_EQ(componentByte(component), byte) << component;
}

// The 200 × 100 source sits on a 200 × 200 canvas with (200 − 100) / 2 = 50 margin rows above and
// below. Source row 0 lands on canvas row 50 and row 99 on 149. The red columns 67 to 132 cover x
// = 100.
TEST(TraceBridgeTest, ATransparentNonSquareSourceIsCentredOnOpaqueWhite)
{
    // 200 × 100, transparent but for a red middle third: traced on a 200-pixel canvas.
    QImage source(200, 100, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    QPainter(&source).fillRect(QRect(67, 0, 66, 100), Qt::red);
    FakeEngine::reset(tinySvg);
    trace(Image::fromBitmap(source), VectorizerParams(), FakeEngine::engine());
    ASSERT_EQ(FakeEngine::width, 200u);
    const QRgb white = qRgba(255, 255, 255, 255);
    EXPECT_EQ(FakeEngine::pixel(100, 49), white); // upper margin
    EXPECT_EQ(FakeEngine::pixel(100, 50), qRgba(255, 0, 0, 255));
    EXPECT_EQ(FakeEngine::pixel(100, 149), qRgba(255, 0, 0, 255));
    EXPECT_EQ(FakeEngine::pixel(100, 150), white); // lower margin, as wide as the upper
    EXPECT_EQ(FakeEngine::pixel(10, 100), white);  // transparent source: white, opaque
    FakeEngine::expectEachFreedOnce();

    // The margins are plain background to the real engine too: the light red band gives no ink.
    const TraceResult traced = trace(Image::fromBitmap(source), VectorizerParams());
    // With default parameters the real engine writes no path for this canvas.
    EXPECT_EQ(QString::fromUtf8(traced.svg).count(QStringLiteral("<path")), 0);
}

// The black line is one column wide at x = 64. Thickness t should give 1 + 2t dark columns on row
// 64 (3 gives 7, 8 gives 17), and −3 erodes the line away. Alpha at the top edge stays 255
// throughout.
TEST(TraceBridgeTest, ThicknessGrowsOrRemovesAOnePixelLine)
{
    QImage source(128, 128, QImage::Format_ARGB32);
    source.fill(Qt::white);
    QPainter(&source).fillRect(QRect(64, 0, 1, 128), Qt::black);
    const auto darkColumns = [] {
        int n = 0;
        for (int x = 0; x < 128; ++x)
            n += qRed(FakeEngine::pixel(x, 64)) < 128 ? 1 : 0;
        return n;
    };
    for (const auto &[thickness, columns] : {std::pair{0, 1}, {3, 7}, {-3, 0}, {8, 17}}) {
        SCOPED_TRACE(thickness);
        VectorizerParams p;
        p.thickness = thickness;
        FakeEngine::reset(tinySvg);
        trace(Image::fromBitmap(source), p, FakeEngine::engine());
        EXPECT_EQ(darkColumns(), columns);
        EXPECT_EQ(qAlpha(FakeEngine::pixel(64, 0)), 255);
    }
}

TEST(TraceBridgeTest, InversionKeepsAlpha)
{
    VectorizerParams p;
    p.invert = true;
    FakeEngine::reset(tinySvg);
    // Opaque white inverts to opaque black at the centre.
    trace(bitmap(QSize(128, 128), Qt::white), p, FakeEngine::engine());
    EXPECT_EQ(FakeEngine::pixel(60, 60), qRgba(0, 0, 0, 255));

    // The blur lets alpha fall at the border; inverting keeps that alpha as it is.
    p.feather = 2.0;
    trace(bitmap(QSize(128, 128), Qt::white), p, FakeEngine::engine());
    const QRgb inverted = FakeEngine::pixel(0, 0);
    p.invert = false;
    trace(bitmap(QSize(128, 128), Qt::white), p, FakeEngine::engine());
    const QRgb plain = FakeEngine::pixel(0, 0);
    EXPECT_LT(qAlpha(plain), 255);
    EXPECT_EQ(qAlpha(inverted), qAlpha(plain));
    EXPECT_EQ(qRed(plain), 255); // straight colour: white stays white as it fades
    EXPECT_EQ(qRed(inverted), 0);
}

// Each value is outside its range before the bridge clamps it: speckle 50 becomes 16 and segment
// length 1.0 becomes 3.5. clamped() only floors path precision at 0, so 2^40 saturates to the
// uint32 maximum when narrowed. Pixel mode arrives as byte 2.
TEST(TraceBridgeTest, ParametersReachTheEngineClamped)
{
    VectorizerParams p;
    p.filterSpeckle = 50;
    p.segmentLength = 1.0;
    p.pathPrecision = std::int64_t(1) << 40;
    p.mode = VectorizerCurveMode::pixel;
    FakeEngine::reset(tinySvg);
    trace(bitmap(QSize(20, 20)), p, FakeEngine::engine());
    EXPECT_EQ(FakeEngine::filterSpeckle, 16u);
    EXPECT_EQ(FakeEngine::segmentLength, 3.5);
    EXPECT_EQ(FakeEngine::pathPrecision, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(FakeEngine::mode, 2);
}

// The four cases are: null with error text, where the one string is freed and its text becomes the
// message; null with nothing, which gives a fixed message and no strings; an empty SVG; and SVG
// the PDF step cannot read, which gives svgToPDFFailed with an empty message. Every returned
// string must be freed once, even though the bridge throws.
TEST(TraceBridgeTest, FailuresReleaseEveryEngineStringOnce)
{
    struct Case {
        const char *svg;
        const char *error;
        VectorizerError::Kind kind;
        QString message;
        std::size_t strings;
    };
    const Case cases[] = {
        {nullptr, "no way to go?", VectorizerError::Kind::ffiFailed, QStringLiteral("no way to go?"), 1},
        {nullptr, nullptr, VectorizerError::Kind::ffiFailed, QStringLiteral("unknown FFI error"), 0},
        {"", nullptr, VectorizerError::Kind::ffiFailed, QStringLiteral("empty SVG output"), 1},
        {"not a drawing", nullptr, VectorizerError::Kind::svgToPDFFailed, QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        FakeEngine::reset(c.svg, c.error);
        try {
            trace(bitmap(QSize(20, 20)), VectorizerParams(), FakeEngine::engine());
            ADD_FAILURE() << "no error";
        } catch (const VectorizerError &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.message(), c.message);
        }
        // handedOut counts the strings the engine returned in this case, so a string that was
        // never freed would show up here.
        EXPECT_EQ(FakeEngine::handedOut.size(), c.strings);
        FakeEngine::expectEachFreedOnce();
    }
}

// The 64-pixel PNG goes through the canvas rule above and becomes a 128 canvas. The black square
// gives one path, and the PDF made from the SVG keeps the 128 × 128 size.
TEST(TraceBridgeTest, TheRealEngineTracesABlackSquareOnTheSmallestCanvas)
{
    QImage source(64, 64, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    QPainter(&source).fillRect(QRect(16, 16, 32, 32), Qt::black);
    const Image png = Image::fromData(test::encoded(source, "png"));
    ASSERT_FALSE(png.isNull());

    const TraceResult result = trace(png, VectorizerParams());
    const QString svg = QString::fromUtf8(result.svg);
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"128\" height=\"128\""))) << svg.toStdString();
    EXPECT_EQ(svg.count(QStringLiteral("<path")), 1);
    const Image pdf = Image::fromData(result.pdf);
    ASSERT_EQ(pdf.kind(), Image::Kind::Pdf);
    EXPECT_EQ(pdf.size(), QSizeF(128, 128));
}

} // namespace
} // namespace nookly
