#pragma once

#include <QColor>
#include <QImage>
#include <QList>

#include <optional>
#include <utility>

namespace nookly {

// A wide status image shown as a row of tray items. A Linux panel gives every tray item a slot
// of its own, so the image is cut into pieces, one per icon and one per bracket mark, each
// shown by an item exactly as wide as its cut and as high as the bar. Where the panel's slots
// are square, a piece wider than a slot spans several items, each one slot wide, so that it
// keeps its true width with a seam only where the panel spaces its items.
struct TrayRow {
    struct Piece {
        enum class Kind { icon, openingMark, closingMark };
        Kind kind = Kind::icon;
        double x = 0;     // left edge of what was drawn there, points
        double width = 0; // points
    };

    TrayRow() = default;
    TrayRow(QImage image, bool isTemplate, QList<Piece> pieces)
        : image(std::move(image)), isTemplate(isTemplate), pieces(std::move(pieces))
    {
    }

    QImage image; // its device pixel ratio says how many pixels make a point
    bool isTemplate = false;
    QList<Piece> pieces; // left to right
    // The same bar drawn at twice the pixel ratio, for hosts that draw the items larger; may be
    // null.
    QImage sharper;
    // The width of a square slot in device pixels of the image (the bar's height where the
    // panel squares its slots); 0 where every item may be as wide as its piece.
    int slotPixels = 0;
    // Every picture fills its slot: slotPixels wide and as high (or as high as the bar, where
    // that is more), the cut at its true pixel size inside, transparent around it, for a host
    // that scales whatever it is given to its slot. A piece alone in its slot stands in its
    // middle, a bracket mark against the icons; a piece spanning several slots stands flush
    // against the seams between them.
    bool fillSlots = false;

    // How many items show the row: one per piece, more where a piece spans several slots.
    qsizetype itemCount() const;
    // The piece that item `index` shows (part of).
    qsizetype pieceOf(qsizetype index) const;

    // The device-pixel columns [first, last) of the image that the piece's item shows, so that
    // an antialiased edge goes with its own piece and no column is shown twice: without square
    // slots, up to the middle of the gap to each neighbour (the items stand side by side and
    // the gaps show whole); in square slots, the piece's own extent rounded outward but never
    // past such a middle. (0, 0) for an index out of range.
    std::pair<int, int> pixelColumns(qsizetype index) const;

    // The picture of tray item `index`: its piece's columns at full image height, never
    // rescaled (a piece spanning several slots: its share of them, the piece centred across
    // them). Template rows are tinted with `panelTint`; so are the bracket marks of a row in
    // own colours, which are drawn in a label colour and must stay readable on the panel. With
    // `edge`, tinted pictures get a thin outline in that colour, for a panel of unknown colour.
    // Null for an index out of range.
    QImage itemImage(qsizetype index, const QColor &panelTint,
                     const std::optional<QColor> &edge = std::nullopt) const;

    // The width of that picture in points.
    double itemWidth(qsizetype index) const;

    // Pictures are cut and padded to multiples of this many pixels: the pixel ratio where it
    // is a whole number above 1, else 1.
    int pixelUnit() const;

  private:
    // Item `index`: the image columns [first, last) it shows, drawn `offset` pixels into a
    // picture `width` pixels wide.
    struct Cut {
        qsizetype piece = -1;
        int first = 0;
        int last = 0;
        int offset = 0;
        int width = 0;
    };
    QList<Cut> cuts() const;
};

} // namespace nookly
