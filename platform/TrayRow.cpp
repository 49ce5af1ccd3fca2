#include "platform/TrayRow.h"

#include "platform/TemplateTint.h"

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

double TrayRow::itemWidth(qsizetype index) const
{
    const auto [first, last] = pixelColumns(index);
    return (last - first) / image.devicePixelRatio();
}

QImage TrayRow::itemImage(qsizetype index, const QColor &panelTint) const
{
    if (index < 0 || index >= pieces.size() || image.isNull())
        return {};
    const auto [first, last] = pixelColumns(index);
    QImage cut = image.copy(first, 0, last - first, image.height());
    cut.setDevicePixelRatio(image.devicePixelRatio());
    const bool tinted = isTemplate || pieces[index].kind != Piece::Kind::icon;
    return tinted ? templateTinted(cut, panelTint) : cut;
}

} // namespace nookly
