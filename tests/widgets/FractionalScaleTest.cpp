#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"
#include "platform/Image.h"
#include "widgets/PixelInspection.h"
#include "widgets/ZoomedPreview.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

namespace nookly {
namespace {

// A bitmap whose neighbouring pixels always differ, `side` pixels square: drawn at a display
// size equal to its own, every display pixel of the inspection shows as a block of its own.
IconCandidate pixelCheckerboard(int side)
{
    QImage bitmap(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            bitmap.setPixelColor(x, y, (x + y) % 2 ? QColor(200, 30, 30) : QColor(30, 30, 200));
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = candidate.id;
    candidate.image = Image::fromBitmap(bitmap);
    candidate.naturalPixelSize = QSizeF(side, side);
    return candidate;
}

// The lengths of the runs of one colour from `first` to `last` (device pixels) of a line whose
// i-th pixel `at` gives.
template <typename At> QList<int> runs(int first, int last, At at)
{
    QList<int> lengths;
    int start = first;
    for (int i = first + 1; i <= last + 1; ++i) {
        if (i > last || at(i) != at(start)) {
            lengths.append(i - start);
            start = i;
        }
    }
    return lengths;
}

QList<int> runsAlongRow(const QImage &image, int y, int left, int right)
{
    return runs(left, right, [&](int x) { return image.pixel(x, y); });
}

QList<int> runsDownColumn(const QImage &image, int x, int top, int bottom)
{
    return runs(top, bottom, [&](int y) { return image.pixel(x, y); });
}

// The enlarged bitmap alone, at explicit scales: every display pixel one square block of the
// same whole number of device pixels, as near to zoom times the icon's points as whole pixels
// allow.
TEST(FractionalScaleTest, EveryDisplayPixelIsOneBlockOfTheSameSize)
{
    struct Case {
        double scale;
        double zoom;
        int block;
    };
    for (const Case c : {Case{1, 8, 8}, Case{1.25, 8, 8}, Case{1.5, 8, 8}, Case{1.75, 8, 8}, Case{2, 8, 8},
                         Case{1.5, 4, 4}, Case{1.5, 16, 16}, Case{3, 16, 16}, Case{2, 1, 2}}) {
        const int displaySide = int(std::lround(22 * c.scale));
        const IconCandidate icon = pixelCheckerboard(displaySide);
        const QImage blocks = pixelInspectionBlocks(icon, 22, c.zoom, false, c.scale);
        ASSERT_FALSE(blocks.isNull());
        EXPECT_EQ(blocks.devicePixelRatio(), c.scale);
        EXPECT_EQ(blocks.size(), QSize(displaySide, displaySide) * c.block) << c.scale << " " << c.zoom;
        const QList<int> runs = runsAlongRow(blocks, blocks.height() / 2, 0, blocks.width() - 1);
        EXPECT_EQ(runs, QList<int>(displaySide, c.block)) << c.scale << " " << c.zoom;
    }
}

// The view as the screen shows it: whatever this run's screen scale (the suite runs once more
// with QT_SCALE_FACTOR=1.5), the grabbed picture shows every display pixel as an equal square
// block: 8 device pixels at zoom 8, so a pixel of an icon drawn one pixel to the point is 8 × the
// scale (12 at 1.5).
TEST(FractionalScaleTest, TheInspectionOnScreenShowsEqualBlocks)
{
    PreviewSettings settings; // 22 points
    settings.isTemplate = false;
    ZoomedPreview probe(IconCandidate{}, settings, 8);
    probe.resize(301, 261); // odd sizes: centring lands between device pixels at 1.5
    probe.show();
    QCoreApplication::processEvents();
    const double scale = probe.devicePixelRatioF();
    const int displaySide = int(std::lround(22 * scale));
    ZoomedPreview preview(pixelCheckerboard(displaySide), settings, 8);
    preview.move(7, 5);
    preview.resize(301, 261);
    preview.show();
    QCoreApplication::processEvents();
    const QImage shown = preview.grab().toImage();
    ASSERT_EQ(shown.devicePixelRatio(), scale);

    const QRectF picture = preview.pictureRect();
    const QRect device(int(std::lround(picture.left() * scale)), int(std::lround(picture.top() * scale)),
                       int(std::lround(picture.width() * scale)), int(std::lround(picture.height() * scale)));
    EXPECT_EQ(device.width(), displaySide * 8);
    for (int line : {device.top() + 3, device.center().y(), device.bottom() - 3}) {
        EXPECT_EQ(runsAlongRow(shown, line, device.left(), device.right()), QList<int>(displaySide, 8))
            << "row " << line << " at scale " << scale;
    }
    for (int column : {device.left() + 3, device.center().x()}) {
        EXPECT_EQ(runsDownColumn(shown, column, device.top(), device.bottom()), QList<int>(displaySide, 8))
            << "column " << column << " at scale " << scale;
    }
    // The picture begins and ends on whole device pixels: the checkerboard is round it.
    EXPECT_NE(shown.pixel(device.left() - 1, device.center().y()),
              shown.pixel(device.left(), device.center().y()));
}

} // namespace
} // namespace nookly
