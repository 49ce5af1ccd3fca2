#pragma once

#include "platform/Palette.h"

#include <QWidget>

#include <optional>

class QPainter;
class QRectF;
class QSizeF;

namespace nookly {

// The cells of a checkerboard over an area: whole squares from the top-left corner, one more
// row and column than fit whole, so the last ones may reach past the area. Squares of zero or
// less, or an area that is not finite, give no cells; tiny squares are bounded so the count of
// cells never explodes.
struct CheckerboardGrid {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const CheckerboardGrid &, const CheckerboardGrid &) = default;
};
CheckerboardGrid checkerboardGrid(const QSizeF &area, double square);

// The base and square colours of a scheme.
QColor checkerboardBase(ColorScheme scheme);
QColor checkerboardSquare(ColorScheme scheme);

// Fills `area` with the base colour and every cell whose row and column add up to an even
// number with the square colour (so the top-left cell is always a square).
void paintCheckerboard(QPainter &painter, const QRectF &area, double square, ColorScheme scheme);

// The checkerboard seen behind transparent pixels, filling all the room it is given. It follows
// the window's scheme unless one is set.
class CheckerboardBackground : public QWidget {
    Q_OBJECT

  public:
    explicit CheckerboardBackground(double square = 12, QWidget *parent = nullptr);

    void setScheme(std::optional<ColorScheme> scheme);
    ColorScheme scheme() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    double square_;
    std::optional<ColorScheme> scheme_;
};

} // namespace nookly
