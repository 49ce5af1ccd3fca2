/*
 * Maps each TextStyle to a pixel size and weight, builds fonts from that table on the application
 * font or the system fixed font, and applies them to widgets together with a text colour for every
 * palette group. lineHeight measures a line by laying out sample text, so fallback fonts count.
 */
#include "widgets/TextStyle.h"

#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

struct StyleMetrics {
    int pixelSize;
    QFont::Weight weight;
};

StyleMetrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::title2:
        return {17, QFont::Normal};
    case TextStyle::title3:
        return {15, QFont::Normal};
    case TextStyle::headline:
        return {13, QFont::DemiBold};
    case TextStyle::body:
        return {13, QFont::Normal};
    case TextStyle::callout:
        return {12, QFont::Normal};
    case TextStyle::caption:
        return {10, QFont::Normal};
    case TextStyle::caption2:
        return {10, QFont::Normal};
    }
    // Reached only for a value outside the enum; it gives body's metrics.
    return {13, QFont::Normal};
}

} // namespace

QFont font(TextStyle style, Face face)
{
    const StyleMetrics m = metrics(style);
    QFont result =
        face == Face::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    result.setPixelSize(m.pixelSize);
    switch (face) {
    case Face::standard:
        // Only the standard face takes the table's weight: DemiBold for headline, Normal for every
        // other style.
        result.setWeight(m.weight);
        break;
    case Face::medium:
        result.setWeight(QFont::Medium);
        break;
    case Face::semibold:
        result.setWeight(QFont::DemiBold);
        break;
    case Face::bold:
        result.setWeight(QFont::Bold);
        break;
    case Face::monospaced:
        break;
    }
    return result;
}

int lineHeight(const QFont &font)
{
    // Latin letters with ascenders and descenders and a common Chinese character, laid out as
    // labels lay them out, with font fallback.
    QTextLayout layout(QStringLiteral("Agy\u56fe\u6807"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Takes the larger of the font's own height and the laid-out line rounded up: metrics 16 and
    // layout 17.3 give 18.
    return std::max(QFontMetrics(font).height(), int(std::ceil(line.height())));
}

void applyTextStyle(QWidget *widget, TextStyle style, const QColor &colour, Face face)
{
    widget->setFont(font(style, face));
    // An invalid colour sets the font alone and leaves the palette as it was.
    if (!colour.isValid())
        return;
    QPalette palette = widget->palette();
    // A disabled widget shows its colour faded, as the window's own disabled texts are.
    QColor disabled = colour;
    // The alpha is scaled rather than set: an opaque colour gets 0.45, and one at 0.8 gets 0.36.
    disabled.setAlphaF(colour.alphaF() * 0.45);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    widget->setPalette(palette);
}

} // namespace nookly
