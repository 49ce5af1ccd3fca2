/*
 * Draws a CapsuleTag: a capsule filled with the background colour, an optional glyph at the left
 * of the padded content, then the text, left-aligned and vertically centred. The setters that
 * change the content's size (text, glyph, padding) call updateGeometry so layouts ask for sizeHint
 * again, while setColors only repaints. sizeHint and paintEvent must count the same widths: the
 * text's advance, the glyph rounded up plus symbolGap, and the padding on both sides.
 */
#include "widgets/CapsuleTag.h"

#include "widgets/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace nookly {

CapsuleTag::CapsuleTag(const QString &text, QWidget *parent) : QWidget(parent), text_(text)
{
    // Fixed both ways, so the tag takes exactly its sizeHint and its text is never squeezed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleTag::setText(const QString &text)
{
    text_ = text;
    updateGeometry();
    update();
}

void CapsuleTag::setSymbol(std::optional<Symbol> symbol, double pointSize)
{
    symbol_ = symbol;
    symbolSize_ = pointSize;
    updateGeometry();
    update();
}

void CapsuleTag::setColors(const QColor &foreground, const QColor &background)
{
    foreground_ = foreground;
    background_ = background;
    update();
}

void CapsuleTag::setPadding(int horizontal, int vertical)
{
    horizontalPadding_ = horizontal;
    verticalPadding_ = vertical;
    updateGeometry();
}

QSize CapsuleTag::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text_);
    if (symbol_)
        width += qCeil(symbolSize_) + symbolGap;
    return {width + 2 * horizontalPadding_, metrics.height() + 2 * verticalPadding_};
}

void CapsuleTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath capsule;
    // A radius of half the height makes both ends full semicircles at any height.
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    // An unset (invalid) colour falls back to the palette, so a tag with no colours still follows
    // the scheme.
    painter.fillPath(capsule, background_.isValid() ? background_ : palette().color(QPalette::Button));

    const QColor foreground = foreground_.isValid() ? foreground_ : palette().color(QPalette::WindowText);
    QRectF content =
        bounds.adjusted(horizontalPadding_, verticalPadding_, -horizontalPadding_, -verticalPadding_);
    if (symbol_) {
        const QRectF glyph(content.left(), content.center().y() - symbolSize_ / 2, symbolSize_, symbolSize_);
        paintSymbol(painter, *symbol_, glyph, foreground);
        // The text starts after the glyph and the gap, matching the width sizeHint reserved.
        content.setLeft(glyph.right() + symbolGap);
    }
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace nookly
