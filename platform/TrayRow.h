#pragma once

#include <QColor>
#include <QImage>
#include <QList>

#include <utility>

namespace nookly {

// A wide status image shown as a row of tray items. A Linux panel gives every tray item a
// square slot and shrinks whatever is wider, so the image is cut into pieces that each fit a
// square at their real size: one piece per icon, one per bracket mark.
struct TrayRow {
    struct Piece {
        enum class Kind { icon, openingMark, closingMark };
        Kind kind = Kind::icon;
        double x = 0;     // left edge of what was drawn there, points
        double width = 0; // points
    };

    QImage image; // its device pixel ratio says how many pixels make a point
    bool isTemplate = false;
    QList<Piece> pieces; // left to right

    // The device-pixel columns [first, last) of the image that the piece's item shows: the
    // piece's own extent rounded outward, but never past the middle of the gap to a
    // neighbour, so an antialiased edge goes with its own piece and no column is shown twice.
    // (0, 0) for an index out of range.
    std::pair<int, int> pixelColumns(qsizetype index) const;

    // The square picture of one tray item: the piece's columns at full image height, in a
    // square as wide as the taller of the cut and the image. An icon stands centred; an
    // opening mark against the right edge, a closing mark against the left, so the marks hug
    // the icons beside them. Template rows are tinted with `templateTint`. Null for an index
    // out of range.
    QImage itemImage(qsizetype index, const QColor &templateTint) const;

    // The side of that square in points.
    double itemSide(qsizetype index) const;
};

} // namespace nookly
