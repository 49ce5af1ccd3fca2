// Boundary walking. Input: a one-bit image. Output: the closed outline of its first shape as
// the corners where the walk turns, starting and ending at the top-left corner of the first set
// pixel in row-major order. Corners: (x, y) is the top-left corner of pixel (x, y), y downwards;
// pixels outside the image are clear. Clockwise keeps the shape on the right on screen (first
// step right), anticlockwise on the left (first step down).
// Invariant: the images walked never hold two set pixels touching only at a corner inside a
// 2 x 2 block, so every corner has zero or two boundary edges and the walk returns to its start.
#pragma once

#include "mirelund/image.h"
#include "mirelund/path/paths.h"
#include "mirelund/path/point.h"

#include <cstdint>
#include <optional>

namespace mirelund::path::walker {

class PathWalker {
  public:
    // A walk stops as stuck once this many unit steps have been made.
    static constexpr std::uint32_t max_steps = 1'000'001;

    PathWalker(const image::format::BinaryImage &image, point::PointI32 start, bool clockwise);

    // The next turning corner, or nothing once the walk is back at its start. Throws
    // std::runtime_error when no edge leads on or the walk is stuck.
    std::optional<point::PointI32> next();

  private:
    int choose_direction() const;

    point::PointI32 start_;
    point::PointI32 current_;
    const image::format::BinaryImage &image_;
    std::uint32_t steps_ = 0;
    // The direction of the last step, or none before the first. A step back to the corner just
    // left is never taken, and the corner two steps back is never one step away, so this is all
    // the walk needs to remember of where it came from.
    int last_;
    bool clockwise_;
    bool first_ = true;
};

// The top-left corner of the first set pixel in row-major order, if any.
std::optional<point::PointI32> first_set_pixel(const image::format::BinaryImage &image);

// All corners returned by the walk, the start repeated at the end; empty for an empty image.
paths::PathI32 walk_boundary(const image::format::BinaryImage &image, bool clockwise);

} // namespace mirelund::path::walker
