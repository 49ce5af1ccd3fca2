/*
 * Draws a small caption capsule in two ways: as a CapsuleTag widget that recolours itself when its
 * palette changes, and as free functions that paint the same capsule into a delegate's row. Both
 * use the font, paddings and faint fill defined here, and metadataTagSize measures with the same
 * metrics the widget uses.
 */
#include "widgets/MetadataTag.h"

#include "platform/Palette.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace nookly {

namespace {

constexpr int kHorizontalPadding = 5;
constexpr int kVerticalPadding = 1;

QFont tagFont()
{
    return nookly::font(TextStyle::caption2, Face::medium);
}

QColor faint(QColor colour)
{
    // The alpha replaces the colour's own, so an already translucent colour also ends up 8 percent
    // opaque.
    colour.setAlphaF(0.08F);
    return colour;
}

} // namespace

MetadataTag::MetadataTag(const QString &text, QWidget *parent) : CapsuleTag(text, parent)
{
    setFont(tagFont());
    setPadding(kHorizontalPadding, kVerticalPadding);
    applyColors();
}

void MetadataTag::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    CapsuleTag::changeEvent(event);
}

void MetadataTag::applyColors()
{
    const Palette colours = Palette::of(palette());
    setColors(colours.secondary, faint(colours.primary));
}

void paintMetadataTag(QPainter &painter, const QRectF &rect, const QString &text, const QPalette &palette)
{
    const Palette colours = Palette::of(palette);
    paintMetadataTag(painter, rect, text, colours.secondary, colours.primary);
}

void paintMetadataTag(QPainter &painter, const QRectF &rect, const QString &text, const QColor &textColor,
                      const QColor &ground)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // Radii of half the height turn the short ends into full semicircles; for example, a rect 16
    // high gets radius 8.
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(capsule, faint(ground));
    painter.setPen(textColor);
    painter.setFont(tagFont());
    painter.drawText(
        rect.adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding),
        Qt::AlignCenter, text);
    painter.restore();
}

QSizeF metadataTagSize(const QString &text)
{
    // Integer metrics, as the widget measures itself, so painted rows and widgets line up.
    const QFontMetrics metrics(tagFont());
    // For example, text 30 wide in a font 13 high gives 40 × 15.
    return QSizeF(metrics.horizontalAdvance(text) + 2 * kHorizontalPadding,
                  metrics.height() + 2 * kVerticalPadding);
}

} // namespace nookly
