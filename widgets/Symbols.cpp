/*
 * Maps each Symbol to an SVG resource, paints it tinted to a single colour, and wraps that
 * painting as pixmaps and as QIcons. paintSymbol is the core: symbolPixmap reaches it through
 * squarePixmap, and the icon engine's paint and pixmap paths end in it too. Renderers are parsed
 * on first use and kept for the life of the program in a function-static table. The icon engine
 * picks its colour each time it paints, so an icon made without a colour follows the application
 * palette.
 */
#include "widgets/Symbols.h"

#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QSvgRenderer>

#include <memory>

namespace nookly {

namespace {

const char *resourceName(Symbol symbol)
{
    switch (symbol) {
    case Symbol::arrowCounterclockwise:
        return ":/symbols/arrow.counterclockwise.svg";
    case Symbol::arrowLeftArrowRight:
        return ":/symbols/arrow.left.arrow.right.svg";
    case Symbol::checkmarkCircle:
        return ":/symbols/checkmark.circle.svg";
    case Symbol::chevronRight2:
        return ":/symbols/chevron.right.2.svg";
    case Symbol::circleFill:
        return ":/symbols/circle.fill.svg";
    case Symbol::clockArrowCirclepath:
        return ":/symbols/clock.arrow.circlepath.svg";
    case Symbol::diamondFill:
        return ":/symbols/diamond.fill.svg";
    case Symbol::folderFill:
        return ":/symbols/folder.fill.svg";
    case Symbol::infoCircle:
        return ":/symbols/info.circle.svg";
    case Symbol::menubarRectangle:
        return ":/symbols/menubar.rectangle.svg";
    case Symbol::minusCircle:
        return ":/symbols/minus.circle.svg";
    case Symbol::plus:
        return ":/symbols/plus.svg";
    case Symbol::plusMagnifier:
        return ":/symbols/plus.magnifier.svg";
    case Symbol::squareAndArrowUp:
        return ":/symbols/square.and.arrow.up.svg";
    case Symbol::squareAndArrowUpOnSquare:
        return ":/symbols/square.and.arrow.up.on.square.svg";
    case Symbol::trash:
        return ":/symbols/trash.svg";
    case Symbol::tray:
        return ":/symbols/tray.svg";
    case Symbol::wandAndStars:
        return ":/symbols/wand.and.stars.svg";
    case Symbol::xmark:
        return ":/symbols/xmark.svg";
    }
    // Reached only for a value that matches no enumerator, such as one cast from an out-of-range
    // integer.
    return "";
}

// The glyphs are parsed once and drawn on the main thread only.
QSvgRenderer &renderer(Symbol symbol)
{
    // Keyed by the enum's integer value; the renderer is held through a pointer because a QObject
    // cannot be copied into the table.
    static QHash<int, std::shared_ptr<QSvgRenderer>> renderers;
    auto &slot = renderers[static_cast<int>(symbol)];
    // A renderer that failed to load is still stored, so a failed load is not retried.
    if (!slot)
        slot = std::make_shared<QSvgRenderer>(QString::fromLatin1(resourceName(symbol)));
    return *slot;
}

QRectF centredSquare(const QRectF &target)
{
    // A 40×20 target at the origin gives the 20×20 square at (10, 0).
    const double side = std::min(target.width(), target.height());
    return QRectF(target.center().x() - side / 2, target.center().y() - side / 2, side, side);
}

class SymbolIconEngine : public QIconEngine {
  public:
    // An invalid `colour` follows the application palette's button text.
    SymbolIconEngine(Symbol symbol, const QColor &colour) : symbol_(symbol), color_(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // A disabled glyph takes the colour of disabled button text, so it fades with its title
        // on every button (a fainter tint would vanish where the tint is white on an accent fill).
        const QColor colour = mode == QIcon::Disabled
                                  ? QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText)
                              : color_.isValid()
                                  ? color_
                                  : QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText);
        paintSymbol(*painter, symbol_, rect, colour);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A 16×16 request at scale 2 makes a 32×32 pixmap with ratio 2, painted in the 16×16
        // logical rectangle.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The copy keeps an invalid colour invalid, so a cloned icon still follows the palette.
    QIconEngine *clone() const override { return new SymbolIconEngine(symbol_, color_); }

  private:
    Symbol symbol_;
    QColor color_;
};

} // namespace

void paintSymbol(QPainter &painter, Symbol symbol, const QRectF &target, const QColor &colour)
{
    const QRectF square = centredSquare(target);
    // A target with zero width or height draws nothing, rather than making an empty layer.
    if (square.isEmpty())
        return;
    // Drawn black into a layer of its own, then the colour takes the glyph's coverage.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels: a 16-point square at ratio 1.5 gives 24×24; expandedTo keeps a tiny
    // square at least one pixel.
    QImage layer((square.size() * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        renderer(symbol).render(&layerPainter, QRectF(QPointF(0, 0), square.size()));
        // SourceIn keeps the fill only where the glyph has coverage, so the SVG's own colours are
        // dropped while antialiased edges keep their partial alpha.
        layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layerPainter.fillRect(QRectF(QPointF(0, 0), square.size()), colour);
    }
    painter.drawImage(square, layer);
}

QPixmap squarePixmap(double side, double devicePixelRatio,
                     const std::function<void(QPainter &, const QRectF &)> &paint)
{
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The side is rounded to whole device pixels and the paint rectangle is taken from that count:
    // side 15 at ratio 1.5 gives 23 pixels and a 15.33-point square.
    const int pixels = std::max(1, qRound(side * dpr));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, pixels / dpr, pixels / dpr));
    return pixmap;
}

QPixmap symbolPixmap(Symbol symbol, double side, const QColor &colour, double devicePixelRatio)
{
    return squarePixmap(side, devicePixelRatio, [&](QPainter &painter, const QRectF &square) {
        paintSymbol(painter, symbol, square, colour);
    });
}

QIcon symbolIcon(Symbol symbol, const QColor &colour)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(symbol, colour));
}

QIcon symbolIcon(Symbol symbol)
{
    // An invalid colour makes the engine read the palette's button text each time it paints.
    return QIcon(new SymbolIconEngine(symbol, QColor()));
}

} // namespace nookly
