// Bounding rectangle of a set of pixels: `left` and `top` inclusive, `right` and `bottom`
// exclusive, so pixel (x, y) alone has (x, y, x + 1, y + 1). Empty when right == left and
// bottom == top; a new rectangle starts empty at (0, 0, 0, 0).
#pragma once

#include <algorithm>
#include <cstdint>

namespace mirelund {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect &, const Rect &) = default;

    bool is_empty() const { return right == left && bottom == top; }
    std::int64_t width() const { return std::int64_t{right} - left; }
    std::int64_t height() const { return std::int64_t{bottom} - top; }

    // The callers guarantee x + 1 and y + 1 fit: coordinates stay below the image size.
    void add_x_y(std::int32_t x, std::int32_t y)
    {
        if (is_empty()) {
            *this = Rect{x, y, x + 1, y + 1};
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }

    // Merges `other` into this rectangle.
    void merge(const Rect &other)
    {
        if (other.is_empty())
            return;
        if (is_empty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

} // namespace mirelund
