/*
 * Tests the small widget kit piece by piece, with no shared fixture: the palette's light or dark
 * scheme, the prominent button's fill, KitStyle's button padding and standard icons, the segmented
 * picker, the middle-eliding label and the symbol glyphs. Most checks render a widget or glyph to
 * an image and read its pixels, scaling sample points by the image's device pixel ratio where a
 * grab may be high-density.
 */
#include "platform/Palette.h"
#include "widgets/ElidedLabel.h"
#include "widgets/KitStyle.h"
#include "widgets/ProminentButton.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Symbols.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nookly {
namespace {

TEST(PaletteTest, WindowSchemeFollowsTheLightnessOfTheWindowColor)
{
    // The scheme is chosen from the Window colour's lightness: near-white reads as light and dark
    // grey as dark, and each scheme's primary colour sits at the opposite end of lightness.
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    EXPECT_EQ(schemeOf(light), ColorScheme::light);
    EXPECT_EQ(schemeOf(dark), ColorScheme::dark);
    EXPECT_LT(Palette::of(ColorScheme::light).primary.lightnessF(), 0.2);
    EXPECT_GT(Palette::of(ColorScheme::dark).primary.lightnessF(), 0.8);
}

TEST(ProminentButtonTest, WhiteTextReadsOnTheFillInEitherScheme)
{
    // The accents of both schemes, Fusion's highlight, and one already dark enough.
    for (const QColor accent :
         {Palette::of(ColorScheme::light).accent, Palette::of(ColorScheme::dark).accent,
          QColor(0x30, 0x8c, 0xc6), QColor(0x3d, 0xae, 0xe9), QColor(0x10, 0x20, 0x60)}) {
        // prominentFill must reach a contrast ratio of at least 4.5 against white while keeping
        // the accent's hue within 0.02; an accent dark enough already comes back unchanged, as the
        // check after the loop shows.
        const QColor fill = prominentFill(accent);
        EXPECT_GE(contrastRatio(fill, Qt::white), 4.5) << accent.name().toStdString();
        EXPECT_NEAR(fill.hsvHueF(), accent.hsvHueF(), 0.02) << accent.name().toStdString();
    }
    EXPECT_EQ(prominentFill(QColor(0x10, 0x20, 0x60)), QColor(0x10, 0x20, 0x60));

    // As drawn: a flat fill, whatever the style would make of the button colour.
    for (const QColor window : {QColor(236, 236, 236), QColor(40, 40, 40)}) {
        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        parent.setPalette(palette);
        // The button is owned by parent and destroyed with it; the blank title lets the sampled
        // pixels show the fill rather than text.
        auto *button = new QPushButton(QStringLiteral("  "), &parent);
        button->resize(80, 28);
        setProminent(button, true);
        EXPECT_TRUE(isProminent(button));
        const QImage picture = button->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // Left, middle and right points of the 80 by 28 button, multiplied by the ratio so they
        // land on the same spot in a high-density grab.
        for (const QPoint at : {QPoint(6, 6), QPoint(40, 14), QPoint(74, 22)}) {
            const QColor drawn = picture.pixelColor(at * ratio);
            EXPECT_GE(contrastRatio(drawn, Qt::white), 4.5) << drawn.name().toStdString() << " at " << at.x();
        }
    }
}

TEST(KitStyleTest, PushButtonsKeepRoomAroundTheirTitles)
{
    KitStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const char *title : {"Load Samples", "载入示例", "OK"}) {
        QPushButton button(QString::fromUtf8(title));
        button.setStyle(&style);
        // The title is measured with mnemonic handling, as the button draws it; the size hint must
        // cover it plus the frame and KitStyle::pushButtonPadding on each side.
        const int titleWidth = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
        const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth);
        EXPECT_GE(button.sizeHint().width(), titleWidth + 2 * (frame + KitStyle::pushButtonPadding)) << title;
    }
}

TEST(SegmentedPickerTest, ShowsOneOrNoSegmentAndReportsOnlyTheUsersChoice)
{
    SegmentedPicker picker;
    picker.addSegment("4×", 4.0);
    picker.addSegment("8×", 8.0);
    picker.addSegment("16×", 16.0);
    QSignalSpy activated(&picker, &SegmentedPicker::activated);

    // Setting a value in code selects the matching segment, and a value with no segment, such as
    // 5.0, leaves none selected at index -1; neither emits activated.
    picker.setCurrentValue(8.0);
    EXPECT_EQ(picker.currentIndex(), 1);
    picker.setCurrentValue(5.0);
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(activated.count(), 0);

    picker.show();
    // Segment buttons are named "segment" plus their index; a user click emits activated once with
    // that index and moves currentValue to the segment's value.
    QTest::mouseClick(picker.findChild<QAbstractButton *>("segment2"), Qt::LeftButton);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    EXPECT_EQ(picker.currentValue().toDouble(), 16.0);
    QTest::mouseClick(picker.findChild<QAbstractButton *>("segment2"), Qt::LeftButton);
    EXPECT_EQ(picker.currentIndex(), 2) << "choosing the checked segment again keeps it checked";
}

TEST(ElidedLabelTest, ElidesInTheMiddleAndCopiesTheWholeText)
{
    const QString path = "/home/someone/Documents/icons/a-very-long-folder-name/final-icon.png";
    ElidedLabel label(path);
    label.resize(120, 20);
    label.show();
    // At 120 pixels wide the path is cut in the middle: the text gains an ellipsis yet keeps its
    // ending, while the tooltip and a copy give the full path.
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    EXPECT_TRUE(label.text().endsWith("png"));
    EXPECT_EQ(label.toolTip(), path);
    label.setFocus();
    QTest::keySequence(&label, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
}

TEST(SymbolsTest, EveryGlyphDrawsInTheAskedColor)
{
    // Steps through every Symbol value from 0 to xmark, so the enum must be contiguous with xmark
    // last.
    for (int s = 0; s <= static_cast<int>(Symbol::xmark); ++s) {
        // A 16-point glyph at ratio 2 comes out as a 32 by 32 image; every pixel with any alpha
        // must keep red 255 and green 0, and more than 20 such pixels must exist.
        const QImage image = symbolPixmap(static_cast<Symbol>(s), 16, QColor(255, 0, 0), 2).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32));
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 0) {
                    ++covered;
                    EXPECT_EQ(c.red(), 255);
                    EXPECT_EQ(c.green(), 0);
                }
            }
        EXPECT_GT(covered, 20) << "glyph " << s << " drew nothing";
    }
}

// A disabled glyph fades with its button's title, also where it is drawn white on an accent fill.
TEST(SymbolsTest, ADisabledGlyphTakesTheColorOfDisabledButtonText)
{
    // Both a white and a black tint must turn into the palette's disabled ButtonText colour; only
    // fully opaque pixels are compared, since edge pixels are blended.
    const QColor disabled = QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    for (const QColor &tint : {QColor(Qt::white), QColor(Qt::black)}) {
        const QImage image =
            symbolIcon(Symbol::squareAndArrowUp, tint).pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 255) {
                    ++opaque;
                    EXPECT_EQ(c.rgb(), disabled.rgb());
                }
            }
        EXPECT_GT(opaque, 5) << "the disabled glyph is all but invisible";
    }
}

// The menu bar's overflow arrow is the kit's glyph in the button-text colour (Fusion's own is a
// PNG whose reading opens every image-format plug-in); every other standard icon is the base
// style's.
TEST(KitStyleTest, TheOverflowArrowIsTheKitsGlyphAndTheOtherIconsTheBaseStyles)
{
    KitStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto pixels = [](const QIcon &icon, int side) {
        return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };

    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText);
    // The expected arrow is the kit's double chevron at 16 pixels and ratio 1, in the active
    // ButtonText colour; both sides are converted to one format so image equality compares pixels,
    // not formats.
    const QImage glyph = symbolPixmap(Symbol::chevronRight2, 16, text, 1)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pixels(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16), glyph);

    // A separate Fusion instance supplies the reference images, so these standard icons must come
    // through KitStyle unchanged.
    for (QStyle::StandardPixmap icon :
         {QStyle::SP_MessageBoxWarning, QStyle::SP_DirIcon, QStyle::SP_FileDialogBack})
        EXPECT_EQ(pixels(style.standardIcon(icon), 32), pixels(fusion->standardIcon(icon), 32)) << int(icon);
}

} // namespace
} // namespace nookly
