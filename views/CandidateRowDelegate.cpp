/*
 * Paints each library row by hand and answers hit tests and tooltips from the same geometry.
 * checkBoxRect and removeRect place the two small controls at the row's left and right insets,
 * centred vertically. paint draws around them, and partAt and helpEvent reuse them, so a click or
 * hover lands on what was drawn. Thumbnails go through a QCache keyed by candidate id, size, pixel
 * ratio, template flag and tint, and renders_ counts only cache misses. sizeHint gives every row
 * the same height, whatever the index.
 */
#include "views/CandidateRowDelegate.h"

#include "library/NooklyModel.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "views/LibraryListModel.h"
#include "widgets/CandidateRowContent.h"
#include "widgets/CandidateTagLine.h"
#include "widgets/ColorContrast.h"
#include "widgets/MetadataTag.h"
#include "widgets/RenderedIcon.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

#include <cmath>

namespace nookly {

namespace {

using namespace candidateRow;
// Side of the square remove button in device-independent pixels; both removeRect and the right
// edge of the text column follow from it.
constexpr double removeSide = 16;

// Height of the name line in the callout font; sizeHint and paint both use it, so the painted name
// fits the height the row asked for.
int nameHeight()
{
    return QFontMetrics(font(TextStyle::callout)).height();
}

// Height of one metadata tag, taken from a tag holding "PNG"; qCeil rounds it up so the row height
// stays a whole number of pixels.
int tagHeight()
{
    return qCeil(metadataTagSize(QStringLiteral("PNG")).height());
}

} // namespace

// The cache's maximum cost is 16 * 1024 * 1024, and thumbnail() charges four bytes per pixel, so
// about 16 MiB of pixmaps are kept before QCache starts dropping the least recently used ones.
CandidateRowDelegate::CandidateRowDelegate(NooklyModel &model, LibraryListModel &rows, QObject *parent)
    : QStyledItemDelegate(parent), model_(model), rows_(rows), thumbnails_(16 * 1024 * 1024)
{
}

// The width is a fixed hint that ignores the row's content. The height stacks top and bottom
// padding, the name line, lineSpacing and the tag line, which is the same stack paint lays out
// from the row's top.
QSize CandidateRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {200, 2 * verticalPadding + nameHeight() + lineSpacing + tagHeight()};
}

QRectF CandidateRowDelegate::checkBoxRect(const QRect &rowRect, const QWidget *widget) const
{
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The indicator size comes from the style, so the drawn box and the hit area match the
    // platform's check box.
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    // For a row at y 0 with height 41, center().y() is 20, so with h 16 the box's top is 20.5 - 8
    // = 12.5.
    return QRectF(rowRect.left() + horizontalInset, rowRect.center().y() + 0.5 - h / 2.0, w, h);
}

QRectF CandidateRowDelegate::removeRect(const QRect &rowRect) const
{
    // QRect::right() is left + width - 1, hence the + 1: the button's right edge then sits exactly
    // horizontalInset inside the row. For a row from x 0 with width 300, the button's left edge is
    // 300 - horizontalInset - 16.
    return QRectF(rowRect.right() + 1 - horizontalInset - removeSide,
                  rowRect.center().y() + 0.5 - removeSide / 2, removeSide, removeSide);
}

CandidateRowDelegate::Part CandidateRowDelegate::partAt(const QRect &rowRect, const QPoint &pos,
                                                        const QWidget *widget) const
{
    // Order matters: a point outside the row is none, then the check box is tested, then the
    // remove button, and anything else inside the row is the body.
    if (!rowRect.contains(pos))
        return Part::none;
    // A little slack around the small controls, so a click just beside them still hits them.
    if (checkBoxRect(rowRect, widget).adjusted(-3, -3, 3, 3).contains(pos))
        return Part::checkBox;
    if (removeRect(rowRect).adjusted(-3, -3, 3, 3).contains(pos))
        return Part::remove;
    return Part::body;
}

// Renders at most once per key. A hit returns the kept pixmap; a miss renders, stores a copy and
// counts one render. A new tint, or a move to a screen with another pixel ratio, gives a new key
// and so a fresh render rather than a stale picture.
QPixmap CandidateRowDelegate::thumbnail(const IconCandidate &candidate, bool isTemplate, const QColor &tint,
                                        double dpr) const
{
    const QSizeF size = thumbnailSize(candidate);
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6")
                            .arg(candidate.id.toString())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr)
                            .arg(isTemplate)
                            .arg(tint.rgba(), 0, 16);
    if (QPixmap *kept = thumbnails_.object(key))
        return *kept;
    ++renders_;
    const QPixmap pixmap = renderedIconPixmap(candidate.image, size, isTemplate, tint, dpr);
    // The cost is width × height × 4 in the pixmap's own pixels, at least 1, so even an empty
    // pixmap is charged; a pixmap 128 pixels square costs 65 536. QCache owns the heap copy, and
    // the caller gets the local pixmap.
    thumbnails_.insert(key, new QPixmap(pixmap),
                       qMax<qsizetype>(1, qsizetype(pixmap.width()) * pixmap.height() * 4));
    return pixmap;
}

void CandidateRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // An index with no candidate behind it paints nothing, not even the background.
    const IconCandidate *candidate = rows_.candidate(index.row());
    if (!candidate)
        return;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    painter->save();

    // Only the item panel comes from the style. With the text cleared and the features off, the
    // style paints the selection and hover background but no text, icon or check indicator, which
    // the code below draws itself.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.features = QStyleOptionViewItem::None;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const Palette palette = Palette::of(option.palette);
    // On a selected row both text colours come from HighlightedText, the secondary one at 80%
    // opacity, so the name, tags and remove glyph stay readable over the highlight.
    const QColor primary = selected ? option.palette.color(QPalette::HighlightedText) : palette.primary;
    QColor secondary = palette.secondary;
    if (selected) {
        secondary = primary;
        secondary.setAlphaF(0.8f);
    }

    QStyleOptionButton box;
    box.rect = checkBoxRect(option.rect, widget).toRect();
    // Only Qt::Checked draws the box as on; a partially checked value is drawn off.
    box.state =
        QStyle::State_Enabled |
        (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    box.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);

    // The ratio of the device actually painted on, or 1 when the painter has none, so thumbnails
    // are rendered for that screen and cached per ratio.
    const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A square slot thumbnailFrame wide just right of the check box. The thumbnail is centred in
    // it at its device-independent size, so thumbnails of different sizes share one centre.
    const QRectF frame(box.rect.right() + 1 + spacing, option.rect.center().y() + 0.5 - thumbnailFrame / 2,
                       thumbnailFrame, thumbnailFrame);
    const QPixmap picture = thumbnail(*candidate, model_.settings().isTemplate, primary, dpr);
    const QSizeF pictureSize = picture.deviceIndependentSize();
    painter->drawPixmap(
        QRectF(frame.center() - QPointF(pictureSize.width(), pictureSize.height()) / 2, pictureSize), picture,
        QRectF(picture.rect()));

    const QRectF remove = removeRect(option.rect);
    // The text column runs from the thumbnail slot to the remove button, spacing away from each;
    // the name and the tags share it.
    const double textLeft = frame.right() + spacing;
    const double textRight = remove.left() - spacing;
    const double top = option.rect.top() + verticalPadding;
    const QRectF nameRect(textLeft, top, textRight - textLeft, nameHeight());
    painter->setFont(font(TextStyle::callout));
    painter->setPen(primary);
    // Not clipped to the line: a fallback font (CJK) sets a taller line, whose underscores and
    // descenders would otherwise be cut off.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      QFontMetrics(painter->font())
                          .elidedText(candidate->displayName, Qt::ElideRight, int(nameRect.width())));

    // The tags stay on one line before the remove button; the pixel size is always whole, and
    // tags that leave it no room are left out.
    painter->setClipRect(QRectF(textLeft, option.rect.top(), textRight - textLeft, option.rect.height()));
    // The tag line starts lineSpacing below the name, which matches the height sizeHint reserves.
    const double tagTop = nameRect.bottom() + lineSpacing;
    // On the selection the tags take the row's highlighted text colours, as its other texts do;
    // the scheme's own tag colours would sink into the highlight.
    paintTagLine(*painter, QRectF(textLeft, tagTop, textRight - textLeft, tagHeight()), *candidate,
                 font(TextStyle::caption2), secondary, [&](const QRectF &rect, const QString &tag) {
                     // On a selected row the tag gets the highlighted text colour for both of its
                     // colours; otherwise paintMetadataTag takes its colours from the row's
                     // palette.
                     if (selected)
                         paintMetadataTag(*painter, rect, tag, primary, primary);
                     else
                         paintMetadataTag(*painter, rect, tag, option.palette);
                 });
    // Clipping is switched off before the remove glyph, which lies right of the text column and
    // would otherwise be cut away.
    painter->setClipping(false);

    paintSymbol(*painter, Symbol::minusCircle, remove, secondary);

    // The current row while the list has the keyboard focus: a ring inside it, so tabbing to
    // the list, and the arrow keys after, show where they act. The selection's own colour does
    // not change with the focus in every style.
    if (option.state & QStyle::State_HasFocus) {
        const QColor base = option.palette.color(QPalette::Base);
        // On a selected row the ring uses the highlighted text colour. Otherwise it uses the
        // accent colour, passed through contrastingColor against the base colour with
        // kStateContrast.
        const QColor ring = selected ? option.palette.color(QPalette::HighlightedText)
                                     : contrastingColor(palette.accent, base, kStateContrast);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(ring, 2));
        // A 2-pixel pen on a rect inset by 2 keeps the whole stroke inside the row, so
        // neighbouring rows do not paint over it.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -2), 4, 4);
    }
    // Undoes the font, pen, brush, render hint and clip changes, so the next row starts from the
    // view's own painter state.
    painter->restore();
}

bool CandidateRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only tooltip events on a valid index are handled here; everything else goes to the base
    // class.
    if (!event || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString tip;
    // The tip depends on the part under the pointer: each small control has its own tip, and the
    // body uses the index's ToolTipRole. Returning true marks the event as handled, and an empty
    // tip hides any tip already shown.
    switch (partAt(option.rect, event->pos(), view)) {
    case Part::checkBox:
        tip = text("加入菜单栏显示与批量导出");
        break;
    case Part::remove:
        tip = text("从列表移除");
        break;
    default:
        tip = index.data(Qt::ToolTipRole).toString();
        break;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace nookly
