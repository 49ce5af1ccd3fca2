/*
 * Paints a two-colour checkerboard behind transparent content and wraps it in a widget.
 * paintCheckerboard fills the whole area with the base colour, then paints the second colour in
 * alternate cells from the area's top-left, clipped to the area. checkerboardGrid gives the cell
 * counts and an empty grid for unusable input. The widget uses the scheme it was given, or else
 * the one read from its palette.
 */
#include "views/CheckerboardBackground.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <cmath>

namespace nookly {

namespace {

// More cells than any screen shows at a square of one point.
constexpr double kMostCellsPerSide = 2048;

int cellCount(double length, double square)
{
    // One cell more than fits whole covers any remainder: length 100 with square 8 gives
    // floor(12.5) + 1 = 13 cells. The cap keeps a tiny square from making a huge loop.
    return static_cast<int>(std::min(std::floor(length / square) + 1, kMostCellsPerSide));
}

} // namespace

CheckerboardGrid checkerboardGrid(const QSizeF &area, double square)
{
    // A non-finite or non-positive square, or a negative or non-finite size, gives an empty grid,
    // and paintCheckerboard then stops after the base fill.
    if (!std::isfinite(square) || square <= 0 || !std::isfinite(area.width()) || !std::isfinite(area.height()) ||
        area.width() < 0 || area.height() < 0)
        return {};
    return {cellCount(area.height(), square), cellCount(area.width(), square)};
}

QColor checkerboardBase(ColorScheme scheme)
{
    return scheme == ColorScheme::light ? QColor::fromRgbF(0.97F, 0.97F, 0.97F) : QColor::fromRgbF(0.16F, 0.16F, 0.16F);
}

QColor checkerboardSquare(ColorScheme scheme)
{
    return scheme == ColorScheme::light ? QColor::fromRgbF(0.85F, 0.85F, 0.85F) : QColor::fromRgbF(0.26F, 0.26F, 0.26F);
}

void paintCheckerboard(QPainter &painter, const QRectF &area, double square, ColorScheme scheme)
{
    painter.fillRect(area, checkerboardBase(scheme));
    const CheckerboardGrid grid = checkerboardGrid(area.size(), square);
    if (grid.rows == 0)
        return;
    // The last row and column reach past the area; what is outside it is not ours to paint.
    painter.save();
    // IntersectClip keeps any clip the caller already set.
    painter.setClipRect(area, Qt::IntersectClip);
    const QColor colour = checkerboardSquare(scheme);
    for (int row = 0; row < grid.rows; ++row) {
        // Starting each row at column row % 2 shifts every other row by one cell, which makes the
        // checker pattern.
        for (int column = row % 2; column < grid.columns; column += 2)
            painter.fillRect(QRectF(area.left() + column * square, area.top() + row * square, square, square), colour);
    }
    painter.restore();
}

CheckerboardBackground::CheckerboardBackground(double square, QWidget *parent) : QWidget(parent), square_(square)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CheckerboardBackground::setScheme(std::optional<ColorScheme> scheme)
{
    // A nullopt hands the choice back to the palette.
    scheme_ = scheme;
    update();
}

ColorScheme CheckerboardBackground::scheme() const
{
    // With no scheme set, each paint reads the current palette, so the pattern follows palette
    // changes.
    return scheme_.value_or(schemeOf(palette()));
}

void CheckerboardBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCheckerboard(painter, rect(), square_, scheme());
}

} // namespace nookly
