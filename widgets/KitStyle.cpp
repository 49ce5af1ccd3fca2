/*
 * A proxy style that hands every request to the base style and then changes three things: push
 * buttons get a minimum inner padding, check-box indicators get a border redrawn over the base
 * one, and the toolbar extension icon comes from the kit's glyphs. All other elements and icons
 * are the base style's.
 */
#include "widgets/KitStyle.h"

#include "widgets/ColorContrast.h"
#include "widgets/Symbols.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace nookly {

KitStyle::KitStyle(QStyle *base) : QProxyStyle(base) {}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                 const QWidget *widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_PushButton) {
        const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
        // Only ever widens: contents 80 wide with a frame of 2 need at least 80 + 2 × (2 + 10) =
        // 104, and a larger base size is kept.
        size.setWidth(std::max(size.width(), contents.width() + 2 * (frame + pushButtonPadding)));
    }
    return size;
}

QColor KitStyle::checkBoxBorder(const QColor &background, const QColor &text)
{
    // Starts 45% of the way from the background to the text colour, then moves further if that
    // still falls under kStateContrast.
    return contrastingColor(mixedColor(background, text, 0.45), background, kStateContrast);
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    // The base draws the whole box first; only the border is painted again over it.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if ((element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) || !option)
        return;
    // A keyboard-focused box keeps the style's focus colour.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        return;
    // In a list the box stands on the rows' base colour, elsewhere on the window.
    const bool inList = qobject_cast<const QAbstractItemView *>(widget) != nullptr;
    const QColor background = option->palette.color(inList ? QPalette::Base : QPalette::Window);
    const QColor text = option->palette.color(inList ? QPalette::Text : QPalette::WindowText);
    QColor border = checkBoxBorder(background, text);
    // A disabled box's border fades halfway back to the background.
    if (!(option->state & State_Enabled))
        border = mixedColor(border, background, 0.5);
    painter->save();
    // Over the style's own border, on the same lines.
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel shift and the rectangle one smaller put the one-pixel pen exactly on the
    // box's outermost pixels.
    painter->translate(0.5, 0.5);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(border, 1));
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    switch (icon) {
    // The menu bar's overflow arrow.
    case SP_ToolBarHorizontalExtensionButton:
        // Drawn from a glyph, so no image-format plug-in is loaded for it.
        return symbolIcon(Symbol::chevronRight2);
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

} // namespace nookly
