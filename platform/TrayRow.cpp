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

} // namespace

std::pair<int, int> TrayRow::pixelColumns(qsizetype index) const
{
    if (index < 0 || index >= pieces.size() || image.isNull())
        return {0, 0};
    const double dpr = image.devicePixelRatio();
    const int width = image.width();
    const Piece &piece = pieces[index];
    const double left = piece.x;
    const double right = piece.x + piece.width;

    int first = clampedColumn(std::floor(left * dpr), width);
    int last = clampedColumn(std::ceil(right * dpr), width);
    if (index > 0) {
        const Piece &before = pieces[index - 1];
        const double middle = (before.x + before.width + left) / 2;
        first = std::max(first, clampedColumn(std::round(middle * dpr), width));
    }
    if (index + 1 < pieces.size()) {
        const double middle = (right + pieces[index + 1].x) / 2;
        last = std::min(last, clampedColumn(std::round(middle * dpr), width));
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
    const int height = fillSlots && slotPixels > 0 ? std::max(slotPixels, image.height()) : image.height();
    QImage picture;
    if (cut.offset == 0 && cut.width == cut.last - cut.first && height == image.height()) {
        picture = image.copy(cut.first, 0, cut.last - cut.first, image.height());
    } else {
        picture = QImage(cut.width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QImage columns = image.copy(cut.first, 0, cut.last - cut.first, image.height());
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
