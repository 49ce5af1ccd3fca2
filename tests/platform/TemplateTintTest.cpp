#include "platform/TemplateTint.h"
#include "platform/Image.h"

#include <QImage>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// Left half opaque red, right half green at a quarter alpha, bottom row fully transparent.
QImage shape()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0));
        for (int x = 2; x < 4; ++x)
            image.setPixelColor(x, y, QColor(0, 255, 0, 64));
    }
    return image;
}

void expectTintedShape(const QImage &tinted, int scale, const QColor &tint)
{
    ASSERT_EQ(tinted.size(), QSize(4 * scale, 4 * scale));
    EXPECT_EQ(tinted.format(), QImage::Format_ARGB32_Premultiplied);
    const QColor opaque = tinted.pixelColor(0, 0);
    EXPECT_EQ(opaque, tint);
    const QColor faint = tinted.pixelColor(3 * scale, 0);
    EXPECT_NEAR(faint.alpha(), 64, 1);
    EXPECT_NEAR(faint.red(), tint.red(), 4);
    EXPECT_NEAR(faint.green(), tint.green(), 4);
    EXPECT_NEAR(faint.blue(), tint.blue(), 4);
    EXPECT_EQ(tinted.pixelColor(0, 4 * scale - 1).alpha(), 0);
}

TEST(TemplateTint, KeepsTheAlphaAndTakesTheTint)
{
    const QColor tint(20, 40, 200);
    expectTintedShape(templateTinted(shape(), tint), 1, tint);
    expectTintedShape(templateTinted(Image::fromBitmap(shape()), QSizeF(4, 4), 1, tint), 1, tint);
}

TEST(TemplateTint, DrawsAtTheTargetSizeTimesTheDevicePixelRatio)
{
    const QColor tint(240, 240, 240);
    QImage scaled = shape().scaled(8, 8);
    scaled.setDevicePixelRatio(2);
    const QImage fromBitmap = templateTinted(scaled, tint);
    EXPECT_DOUBLE_EQ(fromBitmap.devicePixelRatio(), 2);
    expectTintedShape(fromBitmap, 2, tint);

    const QImage drawn = templateTinted(Image::fromBitmap(shape()), QSizeF(4, 4), 2, tint);
    EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), 2);
    EXPECT_EQ(drawn.size(), QSize(8, 8));
    EXPECT_EQ(drawn.pixelColor(1, 1), tint);
}

} // namespace
} // namespace nookly
