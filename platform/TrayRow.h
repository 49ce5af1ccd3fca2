#pragma once

#include <QColor>
#include <QImage>
#include <QList>

namespace nookly {

// A wide status image shown as a row of tray items. A Linux panel gives every tray item a
// square slot and shrinks whatever is wider, so the image is cut into pieces that each fit a
// square at their real size: one piece per icon, one per bracket mark.
struct TrayRow {
    struct Piece {
        enum class Kind { icon, openingMark, closingMark };
        Kind kind = Kind::icon;
        double x = 0;     // left edge in the image, points
        double width = 0; // points
    };

    QImage image; // its device pixel ratio says how many pixels make a point
    bool isTemplate = false;
    QList<Piece> pieces; // left to right, without overlap

    // The square picture of one tray item: the piece cut from the image at whole device
    // pixels, at full image height, as wide as the taller of the piece and the image. An icon
    // stands centred; an opening mark against the right edge, a closing mark against the
    // left, so the marks hug the icons beside them. Template rows are tinted with
    // `templateTint`. Null for an index out of range.
    QImage itemImage(qsizetype index, const QColor &templateTint) const;
};

} // namespace nookly
