// Boundary pixels of a one-bit image: set pixels with at least one of their four neighbours
// clear (pixels outside the image count as clear, so set border pixels always qualify).
#pragma once

#include "mirelund/image.h"
#include "mirelund/path/point.h"

#include <vector>

namespace mirelund::shape::geometry {

struct Shape {
    // Every boundary pixel once, row by row, or column by column when `transpose` is set.
    static std::vector<point::PointI32> image_boundary_list_transpose(const image::format::BinaryImage &image,
                                                                      bool transpose);
};

} // namespace mirelund::shape::geometry
