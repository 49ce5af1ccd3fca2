/*
 * Inverts a one-bit image by copying it and flipping every bit of the copy.
 */
#include "mirelund/shape/operations.h"

namespace mirelund::shape::operations {

image::format::BinaryImage negative(const image::format::BinaryImage &image)
{
    image::format::BinaryImage result = image;
    result.pixels.flip_all();
    return result;
}

} // namespace mirelund::shape::operations
