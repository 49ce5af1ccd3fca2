// 4-connected components of the pixels of one value in a one-bit image, labelled over runs.
// Input: a BinaryImage and the value whose pixels form the components (set: the shapes; clear:
// the background). Output: every label in the order it was handed out, the surviving ones with
// their pixel count, bounding rectangle and pixels (as pieces of rows) in the order they joined.
// Invariant: the result is that of labelling pixel by pixel in raster order, where at a pixel
// whose up and left neighbours lie in different components the one with fewer pixels so far
// joins the other (on a tie, left joins up) and its pixels follow the survivor's. Within a run
// only its first pixel and the first pixel above which a further run of the row above begins can
// start or join a component; every other pixel simply follows its left neighbour, so those are
// counted in pieces rather than visited.
// Coordinates: (x, y) is column x of row y.
#pragma once

#include "mirelund/image.h"
#include "mirelund/path/point.h"
#include "mirelund/rect.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace mirelund::clusters {

class RunLabelling {
  public:
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

    // The pixels x in [left, right) of row y; `next` is the component's following piece.
    struct Piece {
        std::int32_t y;
        std::int32_t left;
        std::int32_t right;
        std::size_t next;
    };

    // One label. A label whose component joined another keeps `size` 0.
    struct Label {
        std::size_t parent;
        std::size_t head;
        std::size_t tail;
        std::size_t size;
        Rect rect;
    };

    // Labels the components of the pixels whose bit equals `value`.
    RunLabelling(const image::format::BinaryImage &image, bool value);

    const std::vector<Label> &labels() const { return labels_; }

    // Calls `visit(piece)` for every piece of a surviving label, in joining order.
    template <typename Visit> void for_each_piece(const Label &label, Visit &&visit) const
    {
        for (std::size_t at = label.size == 0 ? none : label.head; at != none; at = pieces_[at].next)
            visit(pieces_[at]);
    }

    // The component's pixels in joining order.
    std::vector<point::PointI32> points(const Label &label) const;

    // Sets the component's pixels in `target`, pixel (x, y) at (x - origin.x, y - origin.y);
    // `target` must cover them.
    void paint(const Label &label, image::format::BinaryImage &target, point::PointI32 origin) const;

  private:
    std::size_t find(std::size_t label);
    std::size_t new_label();
    void add_piece(std::size_t label, std::int32_t y, std::int32_t left, std::int32_t right);
    void join(std::size_t from, std::size_t into);

    std::vector<Label> labels_;
    std::vector<Piece> pieces_;
};

} // namespace mirelund::clusters
