#pragma once

#include <QIcon>
#include <QPixmap>

#include <functional>

class QColor;
class QPainter;
class QRectF;

namespace nookly {

// The small glyphs the windows show beside their texts. Our own drawings (resources/symbols),
// single-colour shapes tinted to whatever colour the text beside them has.
enum class Symbol {
    arrowCounterclockwise,
    arrowLeftArrowRight,
    checkmarkCircle,
    chevronRight2,
    circleFill,
    clockArrowCirclepath,
    diamondFill,
    folderFill,
    infoCircle,
    menubarRectangle,
    minusCircle,
    plus,
    plusMagnifier,
    squareAndArrowUp,
    squareAndArrowUpOnSquare,
    trash,
    tray,
    wandAndStars,
    xmark,
};

// Draws the glyph into `target`, keeping its square shape centred, in `colour`.
void paintSymbol(QPainter &painter, Symbol symbol, const QRectF &target, const QColor &colour);

// The glyph as a square pixmap of `side` points at `devicePixelRatio`.
QPixmap symbolPixmap(Symbol symbol, double side, const QColor &colour, double devicePixelRatio);

// A transparent square pixmap of `side` points at `devicePixelRatio` (1 when not positive),
// filled by `paint` with the square's rectangle in points.
QPixmap squarePixmap(double side, double devicePixelRatio,
                     const std::function<void(QPainter &, const QRectF &)> &paint);

// An icon for buttons and menu items: the glyph in `colour`, and in `colour` at a third of its
// opacity when disabled.
QIcon symbolIcon(Symbol symbol, const QColor &colour);
// The same in the application palette's button-text colour at the time it is drawn, so it
// follows a change of the colour scheme.
QIcon symbolIcon(Symbol symbol);

} // namespace nookly
