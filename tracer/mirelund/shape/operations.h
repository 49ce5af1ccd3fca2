// Whole-image operations on one-bit images.
#pragma once

#include "mirelund/image.h"

namespace mirelund::shape::operations {

// Same size, every pixel inverted: shape becomes background and background shape.
image::format::BinaryImage negative(const image::format::BinaryImage &image);

} // namespace mirelund::shape::operations
