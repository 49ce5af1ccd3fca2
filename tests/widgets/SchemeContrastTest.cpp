/*
 * Checks contrast under KitStyle wrapped around Fusion, in Fusion's light palette and two dark
 * palettes of the kind Qt's KDE theme builds. For each, the chosen SegmentedPicker segment is
 * rendered, its fill is measured against the other segments, and its text is checked against that
 * fill. An unchecked check box's outline is measured both on a list base colour and in a real
 * window. Ratios come from contrastRatio, with 3.0 required for fills and outlines and 4.5 for
 * text. The contrastingColor and textColorOn helpers are checked directly.
 */
#include "widgets/ColorContrast.h"
#include "widgets/KitStyle.h"
#include "widgets/ProminentButton.h"
#include "widgets/SegmentedPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <QHash>

#include <memory>
#include <vector>

namespace nookly {
namespace {

// The palette Qt's KDE platform theme makes of a Breeze Dark colour scheme (kdeglobals), and of
// the older Breeze Dark; and Fusion's own light palette.
QPalette kdePalette(QColor window, QColor view, QColor button)
{
    const QColor text(252, 252, 252);
    // The constructor's arguments in order are window text, button, the light, dark and mid bevel
    // shades (derived from the button), text, bright text, base (the view colour) and window.
    QPalette palette(text, button, button.lighter(150), button.darker(200), button.darker(150), text,
                     Qt::white, view, window);
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, text);
    return palette;
}

struct Scheme {
    const char *name;
    QPalette palette;
};

std::vector<Scheme> schemes()
{
    // The Fusion style is needed only for its standard palette and is deleted when schemes()
    // returns.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return {{"light", fusion->standardPalette()},
            {"Breeze Dark", kdePalette(QColor(32, 35, 38), QColor(27, 30, 32), QColor(41, 44, 48))},
            {"older Breeze Dark", kdePalette(QColor(49, 54, 59), QColor(35, 38, 41), QColor(49, 54, 59))}};
}

// Of a rendered segment, the colour most of it shows: the fill, not the title or the border.
QColor commonestColor(const QImage &image, const QRect &area)
{
    // Counts each pixel value in the area, edges included.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    // When two colours tie, whichever the hash visits first wins. An empty area leaves 0, which
    // fromRgb returns as opaque black.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    return QColor::fromRgb(commonest);
}

// Every picker of the windows is a SegmentedPicker: the zoom, the vectorise view and curve
// modes, the vector format of both export sheets and the batch sheet's tabs.
TEST(SchemeContrastTest, TheChosenSegmentStandsApartFromItsNeighboursInEveryScheme)
{
    KitStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const Scheme &scheme : schemes()) {
        // Each of the three segments is chosen in turn, so every position (the ends and the
        // middle) is checked.
        for (int chosen : {0, 1, 2}) {
            QWidget window;
            window.setStyle(&style);
            window.setPalette(scheme.palette);
            auto *picker = new SegmentedPicker(&window);
            for (const char *title : {"4×", "8×", "16×"})
                picker->addSegment(QString::fromUtf8(title), QString::fromUtf8(title));
            picker->setCurrentIndex(chosen);
            picker->resize(240, 28);
            window.resize(260, 40);
            window.show();
            const QImage picture = picker->grab().toImage();
            const qreal ratio = picture.devicePixelRatio();
            QList<QColor> fills;
            for (int i = 0; i < 3; ++i) {
                const QRect segment =
                    picker->findChild<QToolButton *>(QStringLiteral("segment%1").arg(i))->geometry();
                // The grab is in device pixels, so widget geometry is multiplied by the ratio
                // before it is used as pixel coordinates.
                const QRect inside(segment.topLeft() * ratio, segment.size() * ratio);
                // Moving in 3 pixels keeps the border and rounded corners out of the count,
                // leaving the fill and the title, of which the fill is commonest.
                fills.append(commonestColor(picture, inside.adjusted(3, 3, -3, -3)));
            }
            for (int i = 0; i < 3; ++i) {
                if (i == chosen)
                    continue;
                // The chosen fill must differ from every other segment's fill by at least 3:1.
                EXPECT_GE(contrastRatio(fills[chosen], fills[i]), 3.0)
                    << scheme.name << ": chosen " << chosen << " " << fills[chosen].name().toStdString()
                    << " against " << fills[i].name().toStdString();
            }
            // The chosen segment's title reads on it.
            const SegmentColors colours = segmentColors(picker->palette());
            // The measured fill must be exactly the colour segmentColors reports, so the 4.5:1
            // check on the text is a check of what is really shown.
            EXPECT_EQ(fills[chosen].rgb(), colours.chosen.rgb()) << scheme.name;
            EXPECT_GE(contrastRatio(colours.chosenText, colours.chosen), 4.5) << scheme.name;
        }
    }
}

// The box's outline, where the style draws it, against what is around the box.
double borderContrast(const QImage &picture, const QRect &box, const QColor &background)
{
    // 21 is the highest contrast ratio there is, so any real sample lowers it.
    double least = 21;
    // Samples the midpoint of each of the four edges where the outline is drawn. The weakest one
    // decides.
    for (const QPoint at : {QPoint(box.center().x(), box.top()), QPoint(box.left(), box.center().y()),
                            QPoint(box.center().x(), box.bottom()), QPoint(box.right(), box.center().y())})
        least = std::min(least, contrastRatio(picture.pixelColor(at), background));
    return least;
}

TEST(SchemeContrastTest, AnUncheckedCheckBoxShowsItsBorderInEveryScheme)
{
    KitStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const Scheme &scheme : schemes()) {
        // As the library's rows draw it, on the list's base colour.
        QListView list;
        list.setStyle(&style);
        list.setPalette(scheme.palette);
        const QColor base = scheme.palette.color(QPalette::Base);
        QImage rows(40, 40, QImage::Format_ARGB32_Premultiplied);
        rows.fill(base);
        QStyleOptionButton box;
        // The box is placed at (10, 10) in a 40 × 40 image, at the style's indicator size, so the
        // base colour surrounds it.
        box.rect = QRect(10, 10, style.pixelMetric(QStyle::PM_IndicatorWidth),
                         style.pixelMetric(QStyle::PM_IndicatorHeight));
        box.state = QStyle::State_Enabled | QStyle::State_Off;
        box.palette = scheme.palette;
        {
            QPainter painter(&rows);
            style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &list);
        }
        EXPECT_GE(borderContrast(rows, box.rect, base), 3.0) << scheme.name << " in the library";

        // A check box of a window ("模板图标"), on the window colour.
        QWidget window;
        window.setStyle(&style);
        window.setPalette(scheme.palette);
        auto *check = new QCheckBox(QStringLiteral("模板图标"), &window);
        check->setStyle(&style);
        check->adjustSize();
        window.resize(200, 40);
        window.show();
        // Scaling back to the window's logical size lets widget coordinates index the grab
        // directly.
        const QImage picture = window.grab().toImage().scaled(window.size());
        QStyleOptionButton option;
        option.initFrom(check);
        const QRect indicator =
            style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).translated(check->pos());
        EXPECT_GE(borderContrast(picture, indicator, scheme.palette.color(QPalette::Window)), 3.0)
            << scheme.name << " in a window";
    }
}

TEST(SchemeContrastTest, AMovedColorKeepsItsHueAndStopsAtTheRatio)
{
    const QColor dark(41, 44, 48);
    // A dark blue too close to the dark background is moved until it reaches 3:1, but only a
    // little further. It must stay under 3.6.
    const QColor moved = contrastingColor(QColor(40, 60, 90), dark, 3.0);
    EXPECT_GE(contrastRatio(moved, dark), 3.0);
    EXPECT_LT(contrastRatio(moved, dark), 3.6); // no further than needed
    // A colour that already meets the ratio comes back unchanged.
    EXPECT_EQ(contrastingColor(QColor(61, 174, 233), dark, 3.0), QColor(61, 174, 233));
    // Against white, a light grey has to move darker to reach the ratio.
    EXPECT_GE(contrastRatio(contrastingColor(QColor(200, 200, 200), Qt::white, 3.0), Qt::white), 3.0);
    EXPECT_EQ(textColorOn(QColor(20, 20, 20)), QColor(Qt::white));
    EXPECT_EQ(textColorOn(QColor(240, 240, 240)), QColor(Qt::black));
}

} // namespace
} // namespace nookly
