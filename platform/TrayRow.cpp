#include "platform/TrayRow.h"

#include "platform/TemplateTint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

int clampedColumn(double column, int width)
{
    if (!std::isfinite(column))
        return 0;
    return static_cast<int>(std::clamp(column, 0.0, static_cast<double>(width)));
}

// `value` rounded to a multiple of `unit`: down, up or to the nearest.
double onGrid(double value, int unit, double (*rounding)(double))
{
    return rounding(value / unit) * unit;
}

int roundedUp(int value, int unit)
{
    return (value + unit - 1) / unit * unit;
}

} // namespace

int TrayRow::pixelUnit() const
{
    // A window is sized in whole points: at a whole pixel ratio every picture is a whole
    // number of points, so that it is shown pixel for pixel, never stretched to the next point.
    const double dpr = image.devicePixelRatio();
    const double whole = std::round(dpr);
    return whole >= 2 && std::abs(dpr - whole) < 1e-6 ? static_cast<int>(whole) : 1;
}

std::pair<int, int> TrayRow::pixelColumns(qsizetype index) const
{
    if (index < 0 || index >= pieces.size() || image.isNull())
        return {0, 0};
    const double dpr = image.devicePixelRatio();
    const int unit = pixelUnit();
    const int width = roundedUp(image.width(), unit);
    const Piece &piece = pieces[index];
    const double left = piece.x;
    const double right = piece.x + piece.width;

    int first = clampedColumn(onGrid(std::floor(left * dpr), unit, std::floor), width);
    int last = clampedColumn(onGrid(std::ceil(right * dpr), unit, std::ceil), width);
    // Where items stand side by side without spacing of the panel's, the pieces meet in the
    // middle of the gap between them, so the gaps of the bar show whole; in square slots the
    // panel spaces its items, and a piece keeps to its own extent. There a column that a
    // neighbour less than a pixel away draws in too, mostly empty between them (a bracket
    // mark's tips and the first icon's antialiased edge), goes to neither: in a slot of its own,
    // a sliver of the neighbour would stand apart from it as a faint line, and a mark's tint
    // would recolour it.
    const bool meet = slotPixels <= 0;
    if (index > 0) {
        const Piece &before = pieces[index - 1];
        const double beforeRight = before.x + before.width;
        const int middle =
            clampedColumn(onGrid(std::round((beforeRight + left) / 2 * dpr), unit, std::round), width);
        first = meet ? middle : std::max(first, middle);
        const int shared = clampedColumn(onGrid(std::ceil(beforeRight * dpr - 1e-6), unit, std::ceil), width);
        if (!meet && shared > first && 2 * (left - beforeRight) * dpr >= unit)
            first = shared;
    }
    if (index + 1 < pieces.size()) {
        const double nextLeft = pieces[index + 1].x;
        const int middle =
            clampedColumn(onGrid(std::round((right + nextLeft) / 2 * dpr), unit, std::round), width);
        last = meet ? middle : std::min(last, middle);
        const int shared = clampedColumn(onGrid(std::floor(nextLeft * dpr + 1e-6), unit, std::floor), width);
        if (!meet && shared < last && 2 * (nextLeft - right) * dpr >= unit)
            last = shared;
    }
    return {first, std::max(first, last)};
}

QList<TrayRow::Cut> TrayRow::cuts() const
{
    QList<Cut> result;
    const double dpr = image.devicePixelRatio();
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        auto [first, last] = pixelColumns(p);
        if (slotPixels <= 0 || last - first <= slotPixels) {
            if (!fillSlots || slotPixels <= 0) {
                result.append({p, first, last, 0, last - first});
                continue;
            }
            const int spare = slotPixels - (last - first);
            const Piece::Kind kind = pieces[p].kind;
            const int offset = kind == Piece::Kind::openingMark   ? spare
                               : kind == Piece::Kind::closingMark ? 0
                                                                  : spare / 2;
            result.append({p, first, last, offset, slotPixels});
            continue;
        }
        // Wider than a slot only by the gaps around it or by the partly covered columns at its
        // edges: one slot of its columns, so the host need not shrink it.
        const Piece &piece = pieces[p];
        const int trueWidth = static_cast<int>(std::ceil(piece.width * dpr - 1e-6));
        if (trueWidth <= slotPixels) {
            const int from = std::clamp(clampedColumn(std::round(piece.x * dpr), image.width()), first, last);
            result.append(
                {p, from, std::min(last, from + slotPixels), 0, std::min(last, from + slotPixels) - from});
            continue;
        }
        first = std::max(first, clampedColumn(std::floor(piece.x * dpr + 1e-6), image.width()));
        last = std::min(last, clampedColumn(std::ceil((piece.x + piece.width) * dpr - 1e-6), image.width()));
        const int width = std::max(0, last - first);
        // Centred across as few slots as hold it, cut at the slots' edges.
        const int slots = (width + slotPixels - 1) / slotPixels;
        const int lead = (slots * slotPixels - width) / 2;
        for (int s = 0; s < slots; ++s) {
            const int from = first - lead + s * slotPixels;
            const int cutFirst = std::max(first, from);
            const int cutLast = std::min(last, from + slotPixels);
            result.append({p, cutFirst, std::max(cutFirst, cutLast), cutFirst - from, slotPixels});
        }
    }
    return result;
}

qsizetype TrayRow::itemCount() const
{
    return slotPixels <= 0 ? pieces.size() : cuts().size();
}

qsizetype TrayRow::pieceOf(qsizetype index) const
{
    const QList<Cut> all = cuts();
    return index >= 0 && index < all.size() ? all[index].piece : -1;
}

double TrayRow::itemWidth(qsizetype index) const
{
    const QList<Cut> all = cuts();
    if (index < 0 || index >= all.size() || image.isNull())
        return 0;
    return all[index].width / image.devicePixelRatio();
}

QImage TrayRow::itemImage(qsizetype index, const QColor &panelTint, const std::optional<QColor> &edge) const
{
    const QList<Cut> all = cuts();
    if (index < 0 || index >= all.size() || image.isNull())
        return {};
    const Cut &cut = all[index];
    // Columns and rows past the image's own (up to a whole number of points) are transparent; a
    // picture that fills its slot is as high as the slot, the bar centred in it.
    const int own = roundedUp(image.height(), pixelUnit());
    const int height = fillSlots && slotPixels > 0 ? std::max(slotPixels, own) : own;
    QImage picture;
    if (cut.offset == 0 && cut.width == cut.last - cut.first && height == own) {
        picture = image.copy(cut.first, 0, cut.last - cut.first, height);
    } else {
        picture = QImage(cut.width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QImage columns = image.copy(cut.first, 0, cut.last - cut.first, height);
        columns.setDevicePixelRatio(1); // placed pixel for pixel
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(cut.offset, (height - image.height()) / 2), columns);
    }
    picture.setDevicePixelRatio(image.devicePixelRatio());
    const bool tinted = isTemplate || pieces[cut.piece].kind != Piece::Kind::icon;
    if (!tinted)
        return picture;
    picture = templateTinted(picture, panelTint);
    return edge ? withContrastEdge(picture, *edge) : picture;
}

} // namespace nookly
