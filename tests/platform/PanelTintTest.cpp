#include "platform/PanelTint.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// A 20 x 32 item window on a panel of `panel`, showing a 10 x 22 picture (a white bar with a
// transparent notch) centred, as the tray draws it.
struct Docked {
    QImage shot;
    QImage picture;
};

Docked docked(const QColor &panel, QSize pictureSize = {10, 22})
{
    QImage picture(pictureSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    picture.setPixelColor(0, 0, Qt::transparent);
    QImage shot(20, 32, QImage::Format_ARGB32);
    shot.fill(panel);
    {
        QPainter painter(&shot);
        const QSize drawn = pictureSize.scaled(shot.size(), Qt::KeepAspectRatio).boundedTo(pictureSize);
        painter.drawImage(QRect(QPoint((20 - drawn.width()) / 2, (32 - drawn.height()) / 2), drawn), picture);
    }
    return {shot, picture};
}

TEST(PanelTint, ReadsThePanelWhereThePictureLetsItShow)
{
    for (const QColor panel : {QColor(40, 44, 52), QColor(216, 216, 216)}) {
        const Docked item = docked(panel);
        EXPECT_EQ(panelColorBehind(item.shot, item.picture), panel);
    }
    // A picture larger than the window is scaled down to fit; what is left still shows the panel.
    const Docked large = docked(QColor(40, 44, 52), {40, 40});
    EXPECT_EQ(panelColorBehind(large.shot, large.picture), QColor(40, 44, 52));
}

TEST(PanelTint, AnswersNothingWhenThePictureCoversTheWindow)
{
    QImage picture(20, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QImage shot(20, 32, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    EXPECT_FALSE(panelColorBehind(shot, picture));
    EXPECT_FALSE(panelColorBehind(QImage(), picture));
}

TEST(PanelTint, IsLightOnDarkPanelsAndDarkOnLightOnes)
{
    EXPECT_EQ(templateTintOn(QColor(40, 44, 52)), templateTintFor(true));
    EXPECT_EQ(templateTintOn(QColor(216, 216, 216)), templateTintFor(false));
    EXPECT_GT(templateTintFor(true).lightness(), 200);
    EXPECT_LT(templateTintFor(false).lightness(), 60);
}

TEST(PanelTint, BelievesOnlyAGrabThatShowsThePictureWhereItWasDrawn)
{
    // A relay that keeps the item in a hidden container: the grab shows the desktop there.
    const Docked item = docked(QColor(216, 216, 216));
    QImage elsewhere = item.shot;
    elsewhere.fill(QColor(30, 30, 30));
    EXPECT_FALSE(panelColorBehind(elsewhere, item.picture));
}

TEST(PanelTint, ReadsThePanelAroundAPointFromItsCommonestColor)
{
    QImage shot(66, 66, QImage::Format_ARGB32);
    // A gentle gradient, with two items drawn on it.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shot.setPixelColor(x, y, QColor(40 + y / 16, 44, 52));
    QPainter painter(&shot);
    painter.fillRect(QRect(4, 22, 20, 22), Qt::white);
    painter.fillRect(QRect(30, 22, 30, 10), Qt::red);
    painter.end();
    const std::optional<QColor> panel = panelColorAround(shot);
    ASSERT_TRUE(panel);
    EXPECT_NEAR(panel->red(), 41, 2);
    EXPECT_EQ(panel->blue(), 52);

    // Noise with no colour that covers a fifth of it tells nothing.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shot.setPixelColor(x, y, QColor((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    EXPECT_FALSE(panelColorAround(shot));
}

} // namespace
} // namespace nookly
