#include "library/IconCandidate.h"
#include "platform/DrawingCache.h"
#include "platform/Image.h"
#include "platform/Palette.h"
#include "platform/ScreenDrawings.h"
#include "platform/TemplateTint.h"
#include "tests/views/SolidCandidate.h"
#include "widgets/CheckerboardBackground.h"
#include "widgets/DerivationBadge.h"
#include "widgets/MetadataTag.h"
#include "widgets/ParamInfo.h"
#include "widgets/PixelInspection.h"
#include "widgets/RenderedIcon.h"
#include "widgets/ZoomedPreview.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nookly {
namespace {

using test::bitmapCandidate;

// One row of the sizing table: an icon's size in points, the zoom and the screen scale asked for,
// and the expected display and zoomed sizes in pixels.
struct SizeCase {
    QSizeF icon;
    double zoom;
    double scale;
    QSize display;
    QSize zoomed;
};

TEST(PixelInspectionTest, SizesFollowTheDisplayPixelsAndTheZoom)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The display size is points × scale, and the zoomed size is points × zoom. For example, 22 ×
    // 2 = 44 and 22 × 8 = 176, while 35 × 7 at zoom 4 gives 140 × 28. The zoomed size is raised to
    // at least the display size, so zoom 1, 0, a negative zoom or NaN all give 44. It is capped at
    // 2048. A scale of zero, below zero or NaN counts as 2 (38.5 × 2 = 77), and an empty icon
    // still gives 1 × 1.
    const SizeCase cases[] = {
        {{22, 22}, 8, 2, {44, 44}, {176, 176}},
        {{22, 22}, 8, 0, {44, 44}, {176, 176}}, // no scale known: 2
        {{22, 22}, 8, -1, {44, 44}, {176, 176}},
        {{22, 22}, 1, 2, {44, 44}, {44, 44}}, // never smaller than the display pixels
        {{35, 7}, 4, 2, {70, 14}, {140, 28}},
        {{22.25, 22.25}, 4, 2, {45, 45}, {89, 89}}, // halves away from zero
        {{22, 22}, 0, 2, {44, 44}, {44, 44}},
        {{22, 22}, -8, 2, {44, 44}, {44, 44}},
        {{22, 22}, nan, 2, {44, 44}, {44, 44}},
        {{22, 22}, 1e300, 2, {44, 44}, {2048, 2048}},
        {{22, 22}, inf, 2, {44, 44}, {2048, 2048}},
        {{0, 0}, 8, 2, {1, 1}, {1, 1}},
        {{38.5, 22}, 16, nan, {77, 44}, {616, 352}},
    };
    for (const SizeCase &c : cases) {
        const PixelInspectionSizes sizes = pixelInspectionSizes(c.icon, c.zoom, c.scale);
        // The streamed values name the failing row, since the loop gives every row the same source
        // line.
        EXPECT_EQ(sizes.display, c.display) << c.icon.width() << " zoom " << c.zoom << " scale " << c.scale;
        EXPECT_EQ(sizes.zoomed, c.zoomed) << c.icon.width() << " zoom " << c.zoom << " scale " << c.scale;
    }
}

// Zooming 22 points by 8 gives 176 pixels from a 44-pixel bitmap. Each source pixel must therefore
// become a 4 × 4 block copied exactly, with no smoothing between neighbours.
TEST(PixelInspectionTest, EnlargesEveryDisplayPixelIntoABlockOfEqualPixels)
{
    // A 44 × 44 bitmap whose every pixel differs from its neighbours.
    QImage pattern(44, 44, QImage::Format_ARGB32_Premultiplied);
    // Each pixel's channels come from its coordinates, so any blending or shift of a block shows
    // up as a wrong value.
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            pattern.setPixel(x, y, qRgba((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256, 255));
    IconCandidate candidate = bitmapCandidate({44, 44});
    candidate.image = Image::fromBitmap(pattern);

    const QImage zoomed = pixelInspectionImage(candidate, 22, 8, false, 2);
    ASSERT_EQ(zoomed.size(), QSize(176, 176));
    for (int y = 0; y < 176; ++y)
        for (int x = 0; x < 176; ++x)
            ASSERT_EQ(zoomed.pixel(x, y), pattern.pixel(x / 4, y / 4)) << x << "," << y;
    // The template flag travels as the image's "template" text key: it is absent when the flag is
    // false and is "true" when it is set.
    EXPECT_TRUE(zoomed.text(QStringLiteral("template")).isEmpty());
    EXPECT_EQ(pixelInspectionImage(candidate, 22, 8, true, 2).text(QStringLiteral("template")), "true");
}

// Every combination of four bad point sizes and four bad zooms, 16 images in all, must still give
// a real image within kLargestZoomedSide on each side.
TEST(PixelInspectionTest, StoredSizesOutOfRangeStayBounded)
{
    const IconCandidate candidate = bitmapCandidate({44, 44});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double pointSize : {0.0, -22.0, nan, 1e300}) {
        for (double zoom : {0.0, -4.0, nan, 1e300}) {
            const QImage image = pixelInspectionImage(candidate, pointSize, zoom, false, 2);
            ASSERT_FALSE(image.isNull());
            EXPECT_LE(image.width(), kLargestZoomedSide);
            EXPECT_LE(image.height(), kLargestZoomedSide);
        }
    }
}

// One extra row and column covers the partly shown squares at the far edges. For 30 / 12 = 2.5,
// two fit whole, so 3. For 24 × 36 the first count comes from the 36 (3 + 1) and the second from
// the 24 (2 + 1). An empty area still gets one cell. A square of zero, below zero or NaN gives no
// grid, and a tiny square is capped at 2048.
TEST(CheckerboardTest, GridHasOneMoreRowAndColumnThanFitWhole)
{
    struct Case {
        QSizeF area;
        double square;
        CheckerboardGrid grid;
    };
    const Case cases[] = {
        {{30, 30}, 12, {3, 3}},
        {{24, 36}, 12, {4, 3}},
        {{0, 0}, 12, {1, 1}},
        {{30, 30}, 0, {0, 0}},
        {{30, 30}, -12, {0, 0}},
        {{30, 30}, std::nan(""), {0, 0}},
        {{1e9, 1e9}, 1e-9, {2048, 2048}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkerboardGrid(c.area, c.square), c.grid) << c.area.width() << " / " << c.square;
}

TEST(CheckerboardTest, FillsTheCellsWhoseRowAndColumnAddUpToAnEvenNumber)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QImage canvas(30, 30, QImage::Format_ARGB32_Premultiplied);
        // Red is neither checkerboard colour, so any pixel the painter skipped fails the
        // comparison.
        canvas.fill(Qt::red);
        {
            QPainter painter(&canvas);
            paintCheckerboard(painter, QRectF(0, 0, 30, 30), 12, scheme);
        }
        const QRgb base = checkerboardBase(scheme).rgb();
        const QRgb square = checkerboardSquare(scheme).rgb();
        int filled = 0;
        // Each cell is sampled 3 pixels in from its corner, away from the edges. Of the 3 × 3
        // cells, the five with an even row + column take the square colour.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRgb expected = (row + column) % 2 == 0 ? square : base;
                EXPECT_EQ(canvas.pixel(column * 12 + 3, row * 12 + 3), expected) << row << "," << column;
                filled += canvas.pixel(column * 12 + 3, row * 12 + 3) == square;
            }
        }
        EXPECT_EQ(filled, 5);
        // Pixel 11 is the last of the first 12-pixel cell and pixel 12 the first of the next, so
        // the colour must change exactly at the boundary.
        EXPECT_EQ(canvas.pixel(11, 11), square);
        EXPECT_EQ(canvas.pixel(12, 11), base);
    }
    EXPECT_EQ(checkerboardBase(ColorScheme::light).rgb(), qRgb(247, 247, 247));
    EXPECT_EQ(checkerboardSquare(ColorScheme::light).rgb(), qRgb(217, 217, 217));
    EXPECT_EQ(checkerboardBase(ColorScheme::dark).rgb(), qRgb(41, 41, 41));
    EXPECT_EQ(checkerboardSquare(ColorScheme::dark).rgb(), qRgb(66, 66, 66));
}

// With a square size of 0 no grid is made (see the table above), so only the base fill reaches the
// canvas.
TEST(CheckerboardTest, SquaresOfZeroOrLessDrawTheBaseOnly)
{
    QImage canvas(30, 30, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        paintCheckerboard(painter, QRectF(0, 0, 30, 30), 0, ColorScheme::light);
    }
    EXPECT_EQ(canvas.pixel(3, 3), checkerboardBase(ColorScheme::light).rgb());
}

// A template icon is drawn in the tint. A dark text colour gives a dark icon on light, and a light
// text colour a light icon on dark. A non-template icon keeps its own red. The pixmap is points ×
// ratio in pixels, so 22 points at ratio 2 is 44.
TEST(RenderedIconTest, TemplateTakesTheTintAndColorKeepsItsOwn)
{
    const IconCandidate red = bitmapCandidate({44, 44}, Qt::red);
    const QColor darkText = Palette::of(ColorScheme::light).primary;
    const QColor lightText = Palette::of(ColorScheme::dark).primary;

    const QImage onLight = renderedIconPixmap(red.image, {22, 22}, true, darkText, 2).toImage();
    ASSERT_EQ(onLight.size(), QSize(44, 44));
    EXPECT_LT(QColor(onLight.pixel(22, 22)).lightnessF(), 0.2);
    const QImage onDark = renderedIconPixmap(red.image, {22, 22}, true, lightText, 2).toImage();
    EXPECT_GT(QColor(onDark.pixel(22, 22)).lightnessF(), 0.8);
    const QImage own = renderedIconPixmap(red.image, {22, 22}, false, lightText, 1).toImage();
    ASSERT_EQ(own.size(), QSize(22, 22));
    EXPECT_EQ(own.pixel(11, 11), QColor(Qt::red).rgb());

    // A NaN or negative size gives a null pixmap, and an enormous size is bounded rather than
    // allocated.
    EXPECT_TRUE(renderedIconPixmap(red.image, {std::nan(""), 22}, true, darkText, 2).isNull());
    EXPECT_TRUE(renderedIconPixmap(red.image, {-22, 22}, false, darkText, 2).isNull());
    const QPixmap huge = renderedIconPixmap(red.image, {1e300, 1e300}, false, darkText, 2);
    EXPECT_LE(huge.width(), 4096);

    // The widget's size hint is its size in points, whatever the bitmap's pixel size.
    RenderedIcon widget(red.image, {22, 11}, false);
    EXPECT_EQ(widget.sizeHint(), QSize(22, 11));
}

TEST(RenderedIconTest, APartlyCoveredDevicePixelIsCovered)
{
    // 9.3 points cover ten pixels at ratio 1, the tenth partly, and 19 at ratio 2 (18.6).
    const IconCandidate red = bitmapCandidate({44, 44}, Qt::red);
    const QColor tint = Palette::of(ColorScheme::light).primary;
    struct Row {
        QSizeF points;
        double ratio;
        QSize pixels;
    };
    // Sizes round up, so a partly covered pixel counts. For example, 4.5 × 2 = 9 is exact and
    // stays 9, and 0.1 at ratio 1 still needs one pixel.
    const Row rows[] = {
        {{9.3, 9.3}, 1, {10, 10}},
        {{9.3, 4.5}, 2, {19, 9}},
        {{0.1, 22}, 1, {1, 22}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.points.width() << " x " << row.points.height() << " at " << row.ratio);
        // The template path, the own-colour path and templateTinted directly must all agree on the
        // rounded size.
        for (const bool isTemplate : {false, true})
            EXPECT_EQ(renderedIconPixmap(red.image, row.points, isTemplate, tint, row.ratio).size(),
                      row.pixels);
        EXPECT_EQ(templateTinted(red.image, row.points, row.ratio, tint).size(), row.pixels);
    }
}

TEST(RenderedIconTest, CandidateIconsAreDrawnOncePerSizeRatioAndTint)
{
    // Thousands of shapes: far longer to draw than a paint waits for a drawing.
    QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\">";
    // The radii cycle through 9, 8 and 7, all centred, so the drawing is opaque at its middle once
    // drawn.
    for (int i = 0; i < 20000; ++i)
        text += "<circle cx=\"11\" cy=\"11\" r=\"" + QByteArray::number(9 - i % 3) + "\"/>";
    text += "</svg>";
    IconCandidate svg;
    svg.id = QUuid::createUuid();
    svg.derivation = Derivation::sourceVectorSVG;
    svg.image = Image::fromData(text, "svg");
    ASSERT_FALSE(svg.image.isNull());
    const QColor black = Qt::black;
    // Drawn off this thread: asked for the first time, the icon is left out and nothing is kept;
    // once its drawing has arrived, it is drawn and kept.
    QSignalSpy arrived(&ScreenDrawings::shared(), &ScreenDrawings::arrived);
    bool complete = true;
    // While the drawing is pending, the call returns a transparent pixmap of the right size and
    // sets complete to false.
    const QPixmap pending = renderedIconPixmap(svg.image, {22, 22}, true, black, 2, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(qAlpha(pending.toImage().pixel(22, 22)), 0);
    // Pending results are not kept, so two requests for the same icon return pixmaps with
    // different cache keys.
    EXPECT_NE(candidateIconPixmap(svg, {22, 22}, true, black, 2).cacheKey(),
              candidateIconPixmap(svg, {22, 22}, true, black, 2).cacheKey());
    // QSignalSpy::wait counts only new emissions, allowing up to ten seconds for the drawing to
    // land.
    ASSERT_TRUE(arrived.wait(10000));
    EXPECT_EQ(
        qAlpha(renderedIconPixmap(svg.image, {22, 22}, true, black, 2, &complete).toImage().pixel(22, 22)),
        255);
    EXPECT_TRUE(complete);
    // Once drawn, the same candidate, size, template flag, tint and ratio reuse one pixmap.
    // Changing any one of the five gives a different pixmap.
    const qint64 first = candidateIconPixmap(svg, {22, 22}, true, black, 2).cacheKey();
    EXPECT_EQ(candidateIconPixmap(svg, {22, 22}, true, black, 2).cacheKey(), first);
    EXPECT_NE(candidateIconPixmap(svg, {22, 22}, true, Qt::white, 2).cacheKey(), first);
    EXPECT_NE(candidateIconPixmap(svg, {22, 22}, true, black, 1).cacheKey(), first);
    EXPECT_NE(candidateIconPixmap(svg, {24, 24}, true, black, 2).cacheKey(), first);
    EXPECT_NE(candidateIconPixmap(svg, {22, 22}, false, black, 2).cacheKey(), first);
}

TEST(RenderedIconTest, ABitmapWhosePictureLeftTheBudgetIsReadAgainOffTheWindowsThread)
{
    // Noise: reading the file again takes far longer than a paint waits for a drawing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noise.png"));
    // Random pixels compress poorly, so decoding the file again is slow; the fixed seed keeps
    // every run alike.
    QImage noise(2000, 2000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    ASSERT_TRUE(noise.save(path, "png", 0));
    const Image image = Image::fromFile(path);
    ASSERT_FALSE(image.isNull());
    // With the decoded pictures emptied, the image has to be read from its file again.
    DrawingCache::decodedPictures().clear(); // pushed out by the pictures of other files

    QSignalSpy arrived(&ScreenDrawings::shared(), &ScreenDrawings::arrived);
    bool complete = true;
    const QPixmap pending = renderedIconPixmap(image, {22, 22}, false, Qt::black, 2, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(qAlpha(pending.toImage().pixel(22, 22)), 0);
    ASSERT_TRUE(arrived.wait(10000));
    const QPixmap drawn = renderedIconPixmap(image, {22, 22}, false, Qt::black, 2, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(qAlpha(drawn.toImage().pixel(22, 22)), 255);

    // The pixel view the same way, and what it showed blank is made again once the drawing came.
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.image = image;
    PreviewSettings ownColours;
    ownColours.isTemplate = false;
    // The zoomed preview is built first. Both caches are then cleared, so its picture can only
    // come from a fresh drawing.
    ZoomedPreview view(candidate, ownColours, 8);
    DrawingCache::decodedPictures().clear();
    DrawingCache::shared().clear();
    const auto centre = [](const QImage &picture) { return picture.pixel(picture.rect().center()); };
    // Before the drawing arrives, the view shows nothing: either no picture or a transparent
    // centre.
    EXPECT_TRUE(view.picture().isNull() || qAlpha(centre(view.picture())) == 0);
    ASSERT_TRUE(arrived.wait(10000));
    // After the arrival, the view has remade its picture without being asked again.
    EXPECT_EQ(qAlpha(centre(view.picture())), 255);
}

TEST(CapsuleViewsTest, TagAndBadgeShowTheirTextsOnTheirColors)
{
    MetadataTag tag(QStringLiteral("44×44 px"));
    EXPECT_EQ(tag.text(), "44×44 px");
    // The tag's size hint is exactly the size metadataTagSize computes for the same text.
    EXPECT_EQ(QSizeF(tag.sizeHint()), metadataTagSize(QStringLiteral("44×44 px")));

    DerivationBadge vector(Derivation::vectorized);
    DerivationBadge raster(Derivation::sourceRaster);
    EXPECT_EQ(vector.text(), badgeText(Derivation::vectorized));
    EXPECT_EQ(vector.toolTip(), displayLabel(Derivation::vectorized));
    EXPECT_EQ(DerivationBadge::colour(Derivation::sourceVectorSVG), QColor::fromRgbF(0.16F, 0.55F, 0.30F));
    EXPECT_EQ(DerivationBadge::colour(Derivation::sourceRaster), QColor::fromRgbF(0.40F, 0.42F, 0.47F));

    // The badge's colour behind its white text.
    raster.resize(raster.sizeHint());
    // Row 1 at the middle column lies in the capsule's fill above the white text, so it must be
    // the derivation's colour.
    const QImage shot = raster.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, 1)).rgb(),
              DerivationBadge::colour(Derivation::sourceRaster).rgb());
}

TEST(ParamInfoTest, OpensUnderItsButtonAndClosingResetsIt)
{
    QWidget window;
    window.resize(400, 300);
    // The window owns the ParamInfo and deletes it when the test ends.
    auto *info = new ParamInfo(QStringLiteral("斑点过滤"), QStringLiteral("去掉小于此面积的斑点。"), &window);
    info->move(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(info->isShown());
    EXPECT_EQ(info->toolTip(), "斑点过滤");
    QTest::mouseClick(info, Qt::LeftButton);
    ASSERT_TRUE(info->isShown());
    QFrame *popup = info->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->width(), ParamInfo::popupWidth);
    // The popup opens below the button: its top is at or under the button's bottom edge, in global
    // coordinates.
    EXPECT_GE(popup->geometry().top(), info->mapToGlobal(QPoint(0, info->height())).y());

    popup->close();
    EXPECT_FALSE(info->isShown());
    // Closing schedules the popup for deferred deletion. Delivering those events lets popup() be
    // seen returning null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(info->popup(), nullptr);

    // A second click builds a new popup. It is closed so that no popup outlives the window.
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_TRUE(info->isShown());
    info->popup()->close();
}

} // namespace
} // namespace nookly
