/*
 * Collects the boundary pixels of a one-bit image, scanning row by row or, when transposed, column
 * by column. Each pixel is tested by is_boundary, which reads the pixel and its four neighbours
 * through get_pixel_safe.
 */
#include "mirelund/shape/geometry.h"

namespace mirelund::shape::geometry {

namespace {

bool is_boundary(const image::format::BinaryImage &image, std::int64_t x, std::int64_t y)
{
    // A neighbour can lie outside the image, such as x - 1 at x = 0, so every read goes through
    // get_pixel_safe.
    return image.get_pixel_safe(x, y) && !(image.get_pixel_safe(x - 1, y) && image.get_pixel_safe(x + 1, y) &&
                                           image.get_pixel_safe(x, y - 1) && image.get_pixel_safe(x, y + 1));
}

} // namespace

std::vector<point::PointI32> Shape::image_boundary_list_transpose(const image::format::BinaryImage &image,
                                                                  bool transpose)
{
    std::vector<point::PointI32> result;
    // Signed 64-bit coordinates make x - 1 at x = 0 equal -1 instead of wrapping.
    const std::int64_t width = static_cast<std::int64_t>(image.width);
    const std::int64_t height = static_cast<std::int64_t>(image.height);
    // When transposed, the outer loop runs over columns, so the points come column by column.
    const std::int64_t outer = transpose ? width : height;
    const std::int64_t inner = transpose ? height : width;
    for (std::int64_t a = 0; a < outer; ++a) {
        for (std::int64_t b = 0; b < inner; ++b) {
            const std::int64_t x = transpose ? a : b;
            const std::int64_t y = transpose ? b : a;
            if (is_boundary(image, x, y))
                result.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        }
    }
    return result;
}

} // namespace mirelund::shape::geometry
