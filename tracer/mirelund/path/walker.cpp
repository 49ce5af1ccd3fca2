/*
 * Follows the outline of the shape that holds the first set pixel, moving one unit step at a time
 * along pixel corners. At each corner, the 4-bit mask of the surrounding pixels and the last step
 * index a table built at compile time, which gives the next direction. next() keeps stepping while
 * that direction stays the same and returns the corner where it changes, so only turning corners
 * come out. walk_boundary starts the walker at the first set pixel and collects corners until
 * next() returns nothing.
 */
#include "mirelund/path/walker.h"

#include <array>
#include <bit>
#include <stdexcept>

namespace mirelund::path::walker {

namespace {

// None means no step has been taken yet; it is the fifth column of the table.
enum Direction { Up = 0, Right = 1, Down = 2, Left = 3, None = 4 };

// Indexed by Direction, with y growing downwards.
constexpr point::PointI32 step_of[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The four pixels around a corner (x, y), one bit each in a neighbourhood mask.
constexpr unsigned up_left = 1;    // (x - 1, y - 1)
constexpr unsigned up_right = 2;   // (x, y - 1)
constexpr unsigned down_left = 4;  // (x - 1, y)
constexpr unsigned down_right = 8; // (x, y)

// The two pixels beside the edge leaving a corner in each direction.
constexpr unsigned beside_edge[4][2] = {
    {up_left, up_right}, {up_right, down_right}, {down_left, down_right}, {up_left, down_left}};

// The direction chosen at a corner, for each walking sense, neighbourhood and last step: the
// first candidate in the sense's order that does not lead straight back and runs along a boundary
// edge; -1 when there is none.
using ChoiceTable = std::array<std::array<std::array<signed char, 5>, 16>, 2>;
constexpr ChoiceTable choices = [] {
    // Index 1 is clockwise. Its order tries Up first, while the anticlockwise order tries Left
    // first.
    constexpr int orders[2][4] = {{Left, Down, Right, Up}, {Up, Right, Down, Left}};
    ChoiceTable table{};
    for (int clockwise = 0; clockwise < 2; ++clockwise)
        for (unsigned mask = 0; mask < 16; ++mask)
            for (int last = 0; last <= None; ++last) {
                signed char chosen = -1;
                for (const int direction : orders[clockwise]) {
                    // Going back along the edge just walked is never chosen.
                    if (last != None && direction == (last + 2) % 4)
                        continue;
                    const bool a = (mask & beside_edge[direction][0]) != 0;
                    const bool b = (mask & beside_edge[direction][1]) != 0;
                    // An edge is a boundary edge exactly when one pixel beside it is set. For
                    // example, with mask 8 (down_right only) and no last step, the clockwise order
                    // skips Up (both pixels clear) and picks Right, while the anticlockwise order
                    // skips Left and picks Down.
                    if (a != b) {
                        chosen = static_cast<signed char>(direction);
                        break;
                    }
                }
                table[clockwise][mask][last] = chosen;
            }
    return table;
}();

// Outside the image every pixel is clear.
unsigned neighbourhood(const image::format::BinaryImage &image, point::PointI32 corner)
{
    const std::uint64_t width = image.width;
    const std::uint64_t height = image.height;
    // A negative coordinate becomes a huge unsigned value, which fails every bounds test.
    const auto x = static_cast<std::uint64_t>(static_cast<std::int64_t>(corner.x));
    const auto y = static_cast<std::uint64_t>(static_cast<std::int64_t>(corner.y));
    // Wrapping makes -1 huge, so each coordinate needs one comparison.
    const bool left_in = x - 1 < width;
    const bool right_in = x < width;
    unsigned mask = 0;
    // At y = 0, y - 1 wraps, so the row above the image reads as clear.
    if (y - 1 < height) {
        const std::size_t row = (y - 1) * width;
        if (left_in && image.pixels.get_unchecked(row + x - 1))
            mask |= up_left;
        if (right_in && image.pixels.get_unchecked(row + x))
            mask |= up_right;
    }
    if (y < height) {
        const std::size_t row = y * width;
        if (left_in && image.pixels.get_unchecked(row + x - 1))
            mask |= down_left;
        if (right_in && image.pixels.get_unchecked(row + x))
            mask |= down_right;
    }
    return mask;
}

} // namespace

PathWalker::PathWalker(const image::format::BinaryImage &image, point::PointI32 start, bool clockwise)
    : start_(start), current_(start), image_(image), last_(None), clockwise_(clockwise)
{
}

int PathWalker::choose_direction() const
{
    const int direction = choices[clockwise_ ? 1 : 0][neighbourhood(image_, current_)][last_];
    // This happens only when no boundary edge leaves this corner except the one just walked.
    if (direction < 0)
        throw std::runtime_error("no way to go?");
    return direction;
}

std::optional<point::PointI32> PathWalker::next()
{
    // The first call returns the start without moving.
    if (first_) {
        first_ = false;
        return start_;
    }
    // steps_ != 0 tells "back at the start" apart from "not yet left".
    if (current_ == start_ && steps_ != 0)
        return std::nullopt;
    int taken = -1;
    // taken is the direction of the current straight run. When the chosen direction differs,
    // current_ is a turning corner, and it stays there so the next call resumes from it.
    for (;;) {
        const int direction = choose_direction();
        if (taken >= 0 && direction != taken) {
            // The step limit is tested only when a corner is about to be returned.
            if (steps_ >= max_steps)
                throw std::runtime_error(
                    "STUCK: shape should be broken down first without diagonally connected component");
            return current_;
        }
        current_ = point::wrapping_add(current_, step_of[direction]);
        ++steps_;
        last_ = direction;
        taken = direction;
    }
}

std::optional<point::PointI32> first_set_pixel(const image::format::BinaryImage &image)
{
    const auto &words = image.pixels.words();
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (words[w] == 0)
            continue;
        // Each word holds 32 pixels, and countr_zero finds the lowest set bit, so bit k of word w
        // is pixel w * 32 + k. For example, with width 10, index 37 gives (7, 3).
        const std::size_t index = w * 32 + static_cast<std::size_t>(std::countr_zero(words[w]));
        return point::PointI32{static_cast<std::int32_t>(index % image.width),
                               static_cast<std::int32_t>(index / image.width)};
    }
    return std::nullopt;
}

paths::PathI32 walk_boundary(const image::format::BinaryImage &image, bool clockwise)
{
    paths::PathI32 result;
    const auto start = first_set_pixel(image);
    if (!start)
        return result;
    PathWalker walker(image, *start, clockwise);
    while (const auto corner = walker.next())
        result.path.push_back(*corner);
    return result;
}

} // namespace mirelund::path::walker
