#pragma once

#include <QColor>
#include <QImage>
#include <QList>

#include <utility>

namespace nookly {

// A wide status image shown as a row of tray items. A Linux panel gives every tray item a slot
// of its own, so the image is cut into pieces, one per icon and one per bracket mark, each
// shown by an item exactly as wide as its cut and as high as the bar.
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

    // The picture of one tray item: the piece's columns at full image height, never
    // rescaled. Template rows are tinted with `panelTint`; so are the bracket marks of a row
    // in own colours, which are drawn in a label colour and must stay readable on the panel.
    // Null for an index out of range.
    QImage itemImage(qsizetype index, const QColor &panelTint) const;

    // The width of that picture in points.
    double itemWidth(qsizetype index) const;
};

} // namespace nookly
