/*
 * Labels components in one raster pass over runs. Each row is split into maximal runs of `value`.
 * A run takes the label of the run above its first pixel, or a new label, and then merges the
 * component of every other overlapping run above through a union-find over labels. Each label
 * keeps a singly linked chain of row pieces in pieces_, plus its head, tail, size and rectangle,
 * so a join splices two chains in constant time. `above` holds the previous row's runs and is
 * swapped with `current` after each row.
 */
#include "mirelund/run_labelling.h"

namespace mirelund::clusters {

namespace {

// A run of the row above with the label it joined (not necessarily its root any more).
struct Run {
    std::int32_t left;
    std::int32_t right;
    std::size_t label;
};

} // namespace

RunLabelling::RunLabelling(const image::format::BinaryImage &image, bool value)
{
    const std::size_t width = image.width;
    std::vector<Run> above;
    std::vector<Run> current;
    for (std::size_t y = 0; y < image.height; ++y) {
        const std::size_t row = y * width;
        const auto row_y = static_cast<std::int32_t>(y);
        current.clear();
        // first_above only moves forward, because the runs of both rows come left to right.
        std::size_t first_above = 0;
        for (std::size_t begin = image.pixels.find_unchecked(row, row + width, value); begin < row + width;) {
            const std::size_t end = image.pixels.find_unchecked(begin, row + width, !value);
            const auto left = static_cast<std::int32_t>(begin - row);
            const auto right = static_cast<std::int32_t>(end - row);
            // Right is exclusive, so a run above ending at `left` touches only diagonally. For
            // example, [0, 3) above a run starting at 3 is skipped.
            while (first_above < above.size() && above[first_above].right <= left)
                ++first_above;
            std::size_t k = first_above;
            std::size_t label;
            // Only a run above covering the pixel over the first pixel gives the label. A later
            // overlapping run is merged in the loop below, after a fresh label has taken the run's
            // start.
            if (k < above.size() && above[k].left <= left)
                label = find(above[k++].label);
            else
                label = new_label();
            std::int32_t piece_left = left;
            // Each run above that starts before `right` overlaps this run.
            for (; k < above.size() && above[k].left < right; ++k) {
                const std::size_t up = find(above[k].label);
                if (up == label)
                    continue;
                // The pixel under the start of this run above has both neighbours set: count the
                // run so far, then the smaller component joins the larger (a tie: left joins up).
                add_piece(label, row_y, piece_left, above[k].left);
                // The rest of the run becomes a new piece on whichever label survives.
                piece_left = above[k].left;
                if (labels_[label].size <= labels_[up].size) {
                    join(label, up);
                    label = up;
                } else {
                    join(up, label);
                }
            }
            add_piece(label, row_y, piece_left, right);
            current.push_back(Run{left, right, label});
            begin = image.pixels.find_unchecked(end, row + width, value);
        }
        // Swapping reuses both vectors' storage from row to row.
        above.swap(current);
    }
}

std::size_t RunLabelling::find(std::size_t label)
{
    // Path halving: each visited label is pointed at its grandparent, which shortens later
    // searches.
    while (labels_[label].parent != label) {
        labels_[label].parent = labels_[labels_[label].parent].parent;
        label = labels_[label].parent;
    }
    return label;
}

std::size_t RunLabelling::new_label()
{
    const std::size_t label = labels_.size();
    // A new label is its own root, with no pieces and size 0.
    labels_.push_back(Label{label, none, none, 0, Rect{}});
    return label;
}

void RunLabelling::add_piece(std::size_t label, std::int32_t y, std::int32_t left, std::int32_t right)
{
    // An empty piece comes from a run above that starts at the run's own start; it is dropped.
    if (left >= right)
        return;
    const std::size_t piece = pieces_.size();
    pieces_.push_back(Piece{y, left, right, none});
    Label &l = labels_[label];
    // Size 0 means an empty chain, so the piece becomes the head.
    if (l.size == 0)
        l.head = piece;
    else
        pieces_[l.tail].next = piece;
    l.tail = piece;
    l.size += static_cast<std::size_t>(right - left);
    l.rect.merge(Rect{left, y, right, y + 1});
}

void RunLabelling::join(std::size_t from, std::size_t into)
{
    Label &source = labels_[from];
    Label &target = labels_[into];
    source.parent = into;
    // The source's chain follows the target's, so pixels keep joining order.
    pieces_[target.tail].next = source.head;
    target.tail = source.tail;
    target.size += source.size;
    target.rect.merge(source.rect);
    // Size 0 marks the label as joined, so for_each_piece visits nothing for it.
    source.size = 0;
    source.rect = Rect{};
}

std::vector<point::PointI32> RunLabelling::points(const Label &label) const
{
    std::vector<point::PointI32> result;
    // size counts pixels exactly, so one reservation holds them all.
    result.reserve(label.size);
    for_each_piece(label, [&](const Piece &piece) {
        for (std::int32_t x = piece.left; x < piece.right; ++x)
            result.push_back({x, piece.y});
    });
    return result;
}

void RunLabelling::paint(const Label &label, image::format::BinaryImage &target, point::PointI32 origin) const
{
    for_each_piece(label, [&](const Piece &piece) {
        const std::size_t row = static_cast<std::size_t>(piece.y - origin.y) * target.width;
        target.pixels.set_range_unchecked(row + static_cast<std::size_t>(piece.left - origin.x),
                                          row + static_cast<std::size_t>(piece.right - origin.x));
    });
}

} // namespace mirelund::clusters
