#include "platform/TrayRow.h"

#include "platform/TemplateTint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

// Neighbouring pieces share their rounded boundary, so no pixel column lands in two items.
int pixelColumn(double points, double devicePixelRatio, int width)
{
    const double column = std::round(points * devicePixelRatio);
    if (!std::isfinite(column))
        return 0;
    return static_cast<int>(std::clamp(column, 0.0, static_cast<double>(width)));
}

} // namespace

QImage TrayRow::itemImage(qsizetype index, const QColor &templateTint) const
{
    if (index < 0 || index >= pieces.size() || image.isNull())
        return {};
    const Piece &piece = pieces[index];
    const double dpr = image.devicePixelRatio();
    const int left = pixelColumn(piece.x, dpr, image.width());
    const int right = std::max(left, pixelColumn(piece.x + piece.width, dpr, image.width()));
    const QImage cut = image.copy(left, 0, right - left, image.height());

    const int side = std::max(cut.width(), image.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    int x = (side - cut.width()) / 2;
    if (piece.kind == Piece::Kind::openingMark)
        x = side - cut.width();
    else if (piece.kind == Piece::Kind::closingMark)
        x = 0;
    {
        // Copied pixel for pixel: whole-pixel offsets and no scaling, so nothing is resampled.
        QPainter painter(&square);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QImage unscaled = cut;
        unscaled.setDevicePixelRatio(1);
        painter.drawImage(QPoint(x, (side - image.height()) / 2), unscaled);
    }
    square.setDevicePixelRatio(dpr);
    return isTemplate ? templateTinted(square, templateTint) : square;
}

} // namespace nookly
