#include "mirelund/path/walker.h"

#include <bit>
#include <stdexcept>

namespace mirelund::path::walker {

namespace {

enum Direction { Up = 0, Right = 1, Down = 2, Left = 3 };

constexpr point::PointI32 step_of[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr int clockwise_order[4] = {Up, Right, Down, Left};
constexpr int anticlockwise_order[4] = {Left, Down, Right, Up};

} // namespace

PathWalker::PathWalker(const image::format::BinaryImage &image, point::PointI32 start, bool clockwise)
    : start_(start), current_(start), previous_(start), before_previous_(start), image_(image),
      clockwise_(clockwise)
{
}

bool PathWalker::is_boundary_edge(int direction) const
{
    const std::int64_t x = current_.x;
    const std::int64_t y = current_.y;
    bool a = false;
    bool b = false;
    switch (direction) {
    case Up:
        a = image_.get_pixel_safe(x - 1, y - 1);
        b = image_.get_pixel_safe(x, y - 1);
        break;
    case Right:
        a = image_.get_pixel_safe(x, y - 1);
        b = image_.get_pixel_safe(x, y);
        break;
    case Down:
        a = image_.get_pixel_safe(x - 1, y);
        b = image_.get_pixel_safe(x, y);
        break;
    default:
        a = image_.get_pixel_safe(x - 1, y - 1);
        b = image_.get_pixel_safe(x - 1, y);
        break;
    }
    return a != b;
}

int PathWalker::choose_direction() const
{
    const int *order = clockwise_ ? clockwise_order : anticlockwise_order;
    for (int i = 0; i < 4; ++i) {
        const int direction = order[i];
        const point::PointI32 target = point::wrapping_add(current_, step_of[direction]);
        if (target == previous_ || target == before_previous_)
            continue;
        if (is_boundary_edge(direction))
            return direction;
    }
    throw std::runtime_error("no way to go?");
}

std::optional<point::PointI32> PathWalker::next()
{
    if (first_) {
        first_ = false;
        return start_;
    }
    if (current_ == start_ && steps_ != 0)
        return std::nullopt;
    int taken = -1;
    for (;;) {
        const int direction = choose_direction();
        if (taken >= 0 && direction != taken) {
            if (steps_ >= max_steps)
                throw std::runtime_error(
                    "STUCK: shape should be broken down first without diagonally connected component");
            return current_;
        }
        before_previous_ = previous_;
        previous_ = current_;
        current_ = point::wrapping_add(current_, step_of[direction]);
        ++steps_;
        taken = direction;
    }
}

std::optional<point::PointI32> first_set_pixel(const image::format::BinaryImage &image)
{
    const auto &words = image.pixels.words();
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (words[w] == 0)
            continue;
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
