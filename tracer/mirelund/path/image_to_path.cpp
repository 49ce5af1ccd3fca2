// Outline of one image. Input: a one-bit image and a walking direction. Output: the closed walk
// (`Pixel`) or the simplified polygon (`Polygon`), in pixel-corner coordinates.
#include "mirelund/path/paths.h"

#include "mirelund/path/simplify.h"
#include "mirelund/path/walker.h"

namespace mirelund::path::paths {

PathI32 image_to_path(const image::format::BinaryImage &image, bool clockwise, CurveMode mode)
{
    PathI32 walk = walker::walk_boundary(image, clockwise);
    if (mode == CurveMode::Pixel)
        return walk;
    return simplify::reduce_by_penalty(simplify::remove_staircase(walk, clockwise));
}

} // namespace mirelund::path::paths
