#include "widgets/CheckerboardBackground.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRectF>
#include <QSizeF>

#include <cmath>

namespace nookly {

namespace {

// More cells than any screen shows at a square of one point.
constexpr double kMostCellsPerSide = 2048;

int cellCount(double length, double square)
{
    return static_cast<int>(std::min(std::floor(length / square) + 1, kMostCellsPerSide));
}

// Two by two cells on the base, the top-left and bottom-right filled; null when a cell is not a whole number
// of device pixels (tiles would drift against the cells) or would be too large to be worth it.
QPixmap checkerTile(double square, const QColor &base, const QColor &colour, double ratio)
{
    const double devicePixels = square * ratio;
    if (!std::isfinite(devicePixels) || devicePixels < 1 || devicePixels > 256 ||
        std::abs(devicePixels - std::round(devicePixels)) > 1e-9)
        return {};
    const int cell = static_cast<int>(std::round(devicePixels));
    const QString key =
        QStringLiteral("nookly.checker:%1:%2:%3").arg(cell).arg(base.rgba()).arg(colour.rgba());
    QPixmap tile;
    if (QPixmapCache::find(key, &tile))
        return tile;
    QImage image(2 * cell, 2 * cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(base);
    {
        QPainter painter(&image);
        painter.fillRect(0, 0, cell, cell, colour);
        painter.fillRect(cell, cell, cell, cell, colour);
    }
    image.setDevicePixelRatio(ratio);
    tile = QPixmap::fromImage(image);
    QPixmapCache::insert(key, tile);
    return tile;
}

} // namespace

CheckerboardGrid checkerboardGrid(const QSizeF &area, double square)
{
    if (!std::isfinite(square) || square <= 0 || !std::isfinite(area.width()) ||
        !std::isfinite(area.height()) || area.width() < 0 || area.height() < 0)
        return {};
    return {cellCount(area.height(), square), cellCount(area.width(), square)};
}

QColor checkerboardBase(ColorScheme scheme)
{
    return scheme == ColorScheme::light ? QColor::fromRgbF(0.97F, 0.97F, 0.97F)
                                        : QColor::fromRgbF(0.16F, 0.16F, 0.16F);
}

QColor checkerboardSquare(ColorScheme scheme)
{
    return scheme == ColorScheme::light ? QColor::fromRgbF(0.85F, 0.85F, 0.85F)
                                        : QColor::fromRgbF(0.26F, 0.26F, 0.26F);
}

void paintCheckerboard(QPainter &painter, const QRectF &area, double square, ColorScheme scheme)
{
    const CheckerboardGrid grid = checkerboardGrid(area.size(), square);
    const QColor base = checkerboardBase(scheme);
    const QColor colour = checkerboardSquare(scheme);
    const QPixmap tile = grid.rows == 0
                             ? QPixmap()
                             : checkerTile(square, base, colour,
                                           painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    painter.save();
    // The last row and column reach past the area; what is outside it is not ours to paint.
    painter.setClipRect(area, Qt::IntersectClip);
    if (!tile.isNull()) {
        // One tiled fill of base and squares together, instead of the base and then a rectangle
        // per cell: a large window has thousands of cells.
        painter.drawTiledPixmap(QRectF(area.topLeft(), QSizeF(grid.columns * square, grid.rows * square)),
                                tile);
    } else {
        painter.fillRect(area, base);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = row % 2; column < grid.columns; column += 2)
                painter.fillRect(
                    QRectF(area.left() + column * square, area.top() + row * square, square, square), colour);
        }
    }
    painter.restore();
}

CheckerboardBackground::CheckerboardBackground(double square, QWidget *parent)
    : QWidget(parent), square_(square)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CheckerboardBackground::setScheme(std::optional<ColorScheme> scheme)
{
    scheme_ = scheme;
    update();
}

ColorScheme CheckerboardBackground::scheme() const
{
    return scheme_.value_or(schemeOf(palette()));
}

void CheckerboardBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCheckerboard(painter, rect(), square_, scheme());
}

} // namespace nookly
