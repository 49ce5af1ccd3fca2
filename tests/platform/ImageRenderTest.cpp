#include "platform/DrawingCache.h"
#include "platform/Image.h"
#include "platform/ImageFixtures.h"
#include "platform/TemplateTint.h"
#include "platform/VectorRendering.h"

#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace nookly {
namespace {

// The column where the black left half ends, with every row checked: a sharp edge is opaque
// black up to it and transparent right after, with no ramp a blurred upscale would leave.
void expectSharpEdgeAt(const QImage &rendered, int edge)
{
    ASSERT_FALSE(rendered.isNull());
    for (const int y : {0, rendered.height() / 2, rendered.height() - 1}) {
        EXPECT_EQ(qAlpha(rendered.pixel(edge - 1, y)), 255) << "row " << y;
        EXPECT_EQ(qGray(rendered.pixel(edge - 1, y)), 0) << "row " << y;
        EXPECT_EQ(qAlpha(rendered.pixel(edge, y)), 0) << "row " << y;
    }
}

Image vectorImage(Image::Kind kind)
{
    const QSizeF points(10, 10);
    return Image::fromData(kind == Image::Kind::Pdf ? test::pdfWithLeftHalfBlack(points)
                                                    : test::svgWithLeftHalfBlack(points));
}

TEST(ImageRenderTest, VectorSourcesRenderSharpAtAnySize)
{
    for (const Image::Kind kind : {Image::Kind::Svg, Image::Kind::Pdf}) {
        SCOPED_TRACE(int(kind));
        const Image image = vectorImage(kind);
        ASSERT_EQ(image.kind(), kind);
        expectSharpEdgeAt(image.render(QSize(20, 20)), 10);
        expectSharpEdgeAt(image.render(QSize(400, 400)), 200);
        // Stretched, not fitted: the edge follows the width alone.
        expectSharpEdgeAt(image.render(QSize(60, 10)), 30);

        // Drawn for a screen of device pixel ratio 2, at the device's resolution.
        QImage screen(200, 200, QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(2);
        screen.fill(Qt::transparent);
        QPainter painter(&screen);
        image.draw(painter, QRectF(0, 0, 100, 100));
        painter.end();
        expectSharpEdgeAt(screen, 100);
    }
}

TEST(ImageRenderTest, DeepZoomDrawsWithinTheAllocationLimit)
{
    // The page drawn 200000 pixels wide, far above any rendering the limit allows, onto a
    // 50 × 50 device: an SVG still draws as vectors, with its edge where it belongs; a PDF is
    // drawn from a rendering the limit allows instead of not at all.
    const int saved = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // megabytes
    const auto drawn = [](const Image &image, qreal left) {
        QImage device(50, 50, QImage::Format_ARGB32_Premultiplied);
        device.fill(Qt::transparent);
        QPainter painter(&device);
        image.draw(painter, QRectF(left, -1000, 200000, 200000));
        painter.end();
        return device;
    };
    expectSharpEdgeAt(drawn(vectorImage(Image::Kind::Svg), -99990), 10);
    const QImage insideBlack = drawn(vectorImage(Image::Kind::Pdf), -50000);
    EXPECT_EQ(insideBlack.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(insideBlack.pixel(49, 49), qRgba(0, 0, 0, 255));
    QImageReader::setAllocationLimit(saved);
}

TEST(ImageRenderTest, LargeBitmapsShrinkByAveragingWithoutAliasing)
{
    // A one-pixel checkerboard has no detail a small image can show: every pixel must
    // come out mid grey, where point or bilinear sampling gives black, white or moiré.
    QImage board(512, 512, QImage::Format_ARGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const Image image = Image::fromBitmap(board);

    // 60 pixels, not 64: at a whole ratio bilinear sampling lands between pixels and averages
    // by luck.
    QImage drawn(60, 60, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    image.draw(painter, QRectF(0, 0, 60, 60));
    painter.end();

    for (const QImage &shrunk : {image.render(QSize(64, 64)), image.render(QSize(48, 80)), drawn}) {
        ASSERT_FALSE(shrunk.isNull());
        int worst = 0;
        for (int y = 0; y < shrunk.height(); ++y)
            for (int x = 0; x < shrunk.width(); ++x)
                worst = std::max(worst, std::abs(qGray(shrunk.pixel(x, y)) - 128));
        EXPECT_LE(worst, 8);
    }
}

TEST(ImageRenderTest, RenderOfNullOrEmptyGivesNullBitmap)
{
    EXPECT_TRUE(Image().render(QSize(16, 16)).isNull());
    EXPECT_TRUE(vectorImage(Image::Kind::Svg).render(QSize(0, 16)).isNull());
    EXPECT_EQ(Image().size(), QSizeF(0, 0));
    QImage device(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    Image().draw(painter, QRectF(0, 0, 4, 4)); // draws nothing, and does not crash
}

TEST(ImageRenderTest, OneImageRendersFromManyThreadsAtOnce)
{
    const std::vector<Image> images{vectorImage(Image::Kind::Svg), vectorImage(Image::Kind::Pdf),
                                    Image::fromBitmap(test::twoColorPicture())};
    const std::vector<QSize> sizes{QSize(16, 16), QSize(33, 21), QSize(64, 64)};
    std::vector<std::vector<QImage>> expected;
    for (const Image &image : images) {
        expected.emplace_back();
        for (const QSize &size : sizes)
            expected.back().push_back(image.render(size));
    }

    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                for (size_t i = 0; i < images.size(); ++i) {
                    for (size_t s = 0; s < sizes.size(); ++s) {
                        const size_t pick = (s + t + size_t(round)) % sizes.size();
                        QImage drawn(sizes[pick], QImage::Format_ARGB32_Premultiplied);
                        drawn.fill(Qt::transparent);
                        QPainter painter(&drawn);
                        images[i].draw(painter, QRectF(QPointF(0, 0), QSizeF(sizes[pick])));
                        painter.end();
                        if (images[i].render(sizes[pick]) != expected[i][pick] || drawn.isNull())
                            ++mismatches[t];
                    }
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const int count : mismatches)
        EXPECT_EQ(count, 0);
}

} // namespace

TEST(ImageRenderTest, RepaintsReuseTheDrawingInsteadOfParsingAgain)
{
    for (const Image::Kind kind : {Image::Kind::Svg, Image::Kind::Pdf}) {
        SCOPED_TRACE(int(kind));
        const Image image = vectorImage(kind);
        QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            image.draw(painter, QRectF(0, 0, 22, 22));
            painter.drawImage(QPointF(30, 0), templateTinted(image, QSizeF(22, 22), 2.0, Qt::red));
        };
        paint();
        const QImage first = canvas;
        const quint64 parsed = vectorRendering::parseCount();
        for (int i = 0; i < 5; ++i)
            paint();
        EXPECT_EQ(vectorRendering::parseCount(), parsed);
        EXPECT_EQ(canvas, first);
    }
}

TEST(DrawingCacheTest, KeepsTheMostRecentlyUsedWithinItsBudget)
{
    QImage drawing(32, 32, QImage::Format_ARGB32_Premultiplied); // 4 KB
    DrawingCache cache(drawing.sizeInBytes() * 4);
    const auto key = [](quint64 image, std::optional<QRgb> tint = std::nullopt) {
        return DrawingCache::Key{image, QSize(32, 32), 1.0, tint};
    };
    for (quint64 i = 1; i <= 4; ++i)
        cache.insert(key(i), drawing);
    EXPECT_FALSE(cache.find(key(1)).isNull()); // now the most recent
    cache.insert(key(5), drawing);
    EXPECT_TRUE(cache.find(key(2)).isNull());
    EXPECT_FALSE(cache.find(key(1)).isNull());
    EXPECT_TRUE(cache.find(key(1, qRgb(255, 0, 0))).isNull()); // tint is part of the key
    EXPECT_EQ(cache.bytes(), drawing.sizeInBytes() * 4);
    cache.forget(1);
    EXPECT_TRUE(cache.find(key(1)).isNull());
    EXPECT_EQ(cache.count(), 3);
    // Larger than a quarter of the budget: never kept.
    cache.insert(key(9), QImage(64, 64, QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(cache.find(key(9)).isNull());
}

} // namespace nookly
