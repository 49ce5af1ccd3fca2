/*
 * Draws each row of the batch list and turns clicks and keys on a row into check-mark toggles.
 * paint() takes the candidate from rows_ by row number, and reads the check state and the template
 * flag through the model's roles. sizeHint() returns the same height for every row, which matches
 * the list's uniform item sizes. checkRect() is used both for drawing and for hit testing, so the
 * clickable area always follows the drawn box.
 */
#include "export/ui/BatchRowDelegate.h"

#include "export/ui/BatchRowsModel.h"
#include "platform/Palette.h"
#include "widgets/CandidateRowContent.h"
#include "widgets/CandidateTagLine.h"
#include "widgets/MetadataTag.h"
#include "widgets/RenderedIcon.h"
#include "widgets/TextStyle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace nookly {

namespace {

using namespace candidateRow;

QStyle *styleOf(const QWidget *widget)
{
    // Without a widget, the application style is used, both here and for the check box metrics.
    return widget ? widget->style() : QApplication::style();
}

double tagLineHeight()
{
    // The tag line is as tall as the taller of a metadata tag and a line of the monospaced caption
    // font.
    return std::max(metadataTagSize(QStringLiteral("PNG")).height(),
                    QFontMetricsF(font(TextStyle::caption2, Face::monospaced)).height());
}

} // namespace

BatchRowDelegate::BatchRowDelegate(const BatchRowsModel &rows, QObject *parent)
    : QStyledItemDelegate(parent), rows_(rows)
{
}

QRect BatchRowDelegate::checkRect(const QRect &rowRect, const QWidget *widget)
{
    QStyle *style = styleOf(widget);
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    // The box sits horizontalInset from the row's left edge and is vertically centred on the row,
    // shifted down by one pixel.
    return {rowRect.left() + horizontalInset, rowRect.center().y() - h / 2 + 1, w, h};
}

QSize BatchRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is the larger of the text block (name, line spacing, tag line) and the thumbnail
    // frame, rounded up, plus padding above and below. For example, a text block of 31.2 gives 32
    // plus twice verticalPadding.
    const double text = QFontMetricsF(font(TextStyle::callout)).height() + lineSpacing + tagLineHeight();
    const int height = int(std::ceil(std::max<double>(text, thumbnailFrame))) + 2 * verticalPadding;
    return {200, height};
}

void BatchRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // Indexes beyond the current candidate list are skipped, leaving that row blank.
    if (index.row() >= rows_.candidates().size())
        return;
    const IconCandidate &candidate = rows_.candidates().at(index.row());
    const bool isTemplate = index.data(BatchRowsModel::templateRole).toBool();
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    const QWidget *widget = option.widget;
    const Palette colours = Palette::of(option.palette);
    // save() is paired with the restore() at the end, so the opacity, font and pen set here do not
    // leak into other rows.
    painter->save();
    // A disabled list (a batch being written) shows its rows faded, like its other texts.
    if (!(option.state & QStyle::State_Enabled))
        painter->setOpacity(0.45);

    // Check box.
    QStyleOptionButton box;
    box.rect = checkRect(option.rect, widget);
    // The box copies the row's enabled and focus states and takes its on or off state from the
    // check mark.
    box.state = (option.state & QStyle::State_Enabled ? QStyle::State_Enabled : QStyle::State_None) |
                (checked ? QStyle::State_On : QStyle::State_Off);
    if (option.state & QStyle::State_HasFocus)
        box.state |= QStyle::State_HasFocus;
    box.palette = option.palette;
    styleOf(widget)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);

    // Thumbnail, at its own size, centred in its frame.
    const QRectF frame(box.rect.right() + 1 + spacing, option.rect.center().y() - thumbnailFrame / 2 + 0.5,
                       thumbnailFrame, thumbnailFrame);
    const QSizeF thumb = thumbnailSize(candidate);
    // The pixmap is rendered for the screen's pixel ratio, taken from the widget, or from the
    // paint device when there is none.
    const double dpr = widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
    const QPixmap pixmap = candidateIconPixmap(candidate, thumb, isTemplate, colours.primary, dpr);
    // The thumbnail keeps its own size and is centred in the frame rather than scaled to fill it.
    const QRectF thumbRect(frame.center().x() - thumb.width() / 2, frame.center().y() - thumb.height() / 2,
                           thumb.width(), thumb.height());
    painter->drawPixmap(thumbRect, pixmap, QRectF(pixmap.rect()));

    // Name, then file type, kind and pixel size.
    const double left = frame.right() + spacing;
    const double right = option.rect.right() - horizontalInset;
    const QFont nameFont = font(TextStyle::callout);
    const QFontMetricsF nameMetrics(nameFont);
    const double top = option.rect.top() + verticalPadding;
    // The width is clamped at zero so a very narrow row gives an empty rectangle instead of a
    // negative one.
    const QRectF nameRect(left, top, std::max(0.0, right - left), nameMetrics.height());
    painter->setFont(nameFont);
    painter->setPen(colours.primary);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(candidate.displayName, Qt::ElideRight, nameRect.width()));

    const double tagTop = nameRect.bottom() + lineSpacing;
    const double tagHeight = tagLineHeight();
    paintTagLine(*painter, QRectF(left, tagTop, std::max(0.0, right - left), tagHeight), candidate,
                 font(TextStyle::caption2, Face::monospaced), colours.secondary,
                 [&](const QRectF &rect, const QString &tag) {
                     paintMetadataTag(*painter, rect, tag, option.palette);
                 });
    painter->restore();
}

bool BatchRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The lambda flips the current check state; setData()'s result is returned, so a refused
    // change leaves the event untaken.
    const auto toggle = [&] {
        const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Taken, so a quick second click flips again instead of doing nothing.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The hit area is the check box enlarged by 4 pixels on each side.
        const QRect hit = checkRect(option.rect, option.widget).adjusted(-4, -4, 4, 4);
        // Other buttons, and clicks outside the box, are passed on to the view.
        if (mouse->button() != Qt::LeftButton || !hit.contains(mouse->position().toPoint()))
            return false;
        return toggle();
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Space and Select toggle; every other key goes back to the view.
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        return toggle();
    }
    default:
        return false;
    }
}

} // namespace nookly
