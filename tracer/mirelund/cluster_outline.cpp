// Outlines of one component. Input: a one-bit image of the component (or of any shape) and an
// offset. Output: the compound path, outer outline first (clockwise, holes filled), then every
// hole (anticlockwise), all moved by the offset into image coordinates.
// Invariant: each outline is walked on an image no larger than its own bounding rectangle.
#include "mirelund/clusters.h"

#include "mirelund/run_labelling.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace mirelund::clusters {

namespace {

// One image to trace with the offset that places its top-left pixel in the coordinates of the
// image it came from.
struct Entry {
    image::format::BinaryImage image;
    point::PointI32 offset;
};

// The holes of a shape, each on an image of its own with its offset, and the shape with its holes
// filled; a shape without holes is traced as it is, without a copy.
struct Outlines {
    std::optional<image::format::BinaryImage> filled;
    std::vector<Entry> holes;
};

// Labels the background and treats each labelled background region away from the border as a hole.
// Each hole is cleared out of a copy of the shape and copied onto an image of its own.
Outlines find_outlines(const image::format::BinaryImage &image)
{
    Outlines outlines;
    // A hole is a background component that touches no border.
    const RunLabelling background(image, false);
    const auto width = static_cast<std::int64_t>(image.width);
    const auto height = static_cast<std::int64_t>(image.height);
    for (const RunLabelling::Label &region : background.labels()) {
        const Rect &r = region.rect;
        // Empty labels are skipped, and so is any region whose rectangle reaches an image edge.
        // Such a region is outside background, not a hole; in a 10x10 image a region with left 0
        // or bottom 10 is skipped.
        if (region.size == 0 || r.left == 0 || r.top == 0 || r.right == width || r.bottom == height)
            continue;
        // The copy is made only at the first hole, so a shape without holes leaves `filled` empty
        // and is traced from the caller's image.
        if (!outlines.filled)
            outlines.filled = image;
        // The hole's image is only as large as its bounding rectangle, which keeps each outline
        // walk within its own rectangle.
        auto hole = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(r.width()),
                                                        static_cast<std::size_t>(r.height()));
        // Painting the hole into the filled copy at offset zero closes it, so the outer outline
        // walks around it.
        background.paint(region, *outlines.filled, {0, 0});
        // The rectangle's corner is passed as the offset, as with each component image in
        // to_compound_paths, so the hole is painted relative to its own rectangle.
        background.paint(region, hole, {r.left, r.top});
        // The hole is stored with the same corner, so its traced points can be moved back into the
        // shape's coordinates.
        outlines.holes.push_back(Entry{std::move(hole), {r.left, r.top}});
    }
    return outlines;
}

// Calls `trace(image, clockwise, offset)` for the filled shape, then for every hole.
template <typename Trace> void trace_outlines(const image::format::BinaryImage &image, Trace &&trace)
{
    const Outlines outlines = find_outlines(image);
    // The outer outline is traced clockwise at offset zero, from the filled copy when holes were
    // found and otherwise from `image` itself.
    trace(outlines.filled ? *outlines.filled : image, true, point::PointI32{0, 0});
    for (const Entry &hole : outlines.holes)
        trace(hole.image, false, hole.offset);
}

} // namespace

std::vector<path::paths::PathI32> Cluster::image_to_paths(const image::format::BinaryImage &image,
                                                          CurveMode mode)
{
    std::vector<path::paths::PathI32> result;
    trace_outlines(image,
                   [&](const image::format::BinaryImage &entry, bool clockwise, point::PointI32 offset) {
                       // Holes are traced anticlockwise; whatever outline comes back is kept as
                       // long as it has points.
                       path::paths::PathI32 outline = path::paths::image_to_path(entry, clockwise, mode);
                       if (outline.path.empty())
                           return;
                       for (point::PointI32 &p : outline.path)
                           p = point::wrapping_add(p, offset);
                       result.push_back(std::move(outline));
                   });
    return result;
}

std::vector<path::spline::Spline> Cluster::image_to_splines(const image::format::BinaryImage &image,
                                                            std::size_t max_iterations,
                                                            double corner_threshold, double segment_length,
                                                            double splice_threshold)
{
    // The outset ratio is fixed and is not one of the caller's settings.
    constexpr double outset_ratio = 8.0;
    std::vector<path::spline::Spline> result;
    trace_outlines(
        image, [&](const image::format::BinaryImage &entry, bool clockwise, point::PointI32 offset) {
            path::spline::Spline spline =
                path::spline::Spline::from_image(entry, clockwise, max_iterations, corner_threshold,
                                                 outset_ratio, segment_length, splice_threshold);
            // The integer offset is converted once and added to every spline point, placing hole
            // splines in the shape's coordinates.
            const point::PointF64 shift = point::to_f64(offset);
            for (point::PointF64 &p : spline.points)
                p = p + shift;
            // Splines of fewer than 4 points are left out, after their points have been shifted.
            if (spline.points.size() >= 4)
                result.push_back(std::move(spline));
        });
    return result;
}

path::compound::CompoundPath Cluster::image_to_compound_path(const point::PointI32 &offset,
                                                             const image::format::BinaryImage &image,
                                                             CurveMode mode, std::size_t max_iterations,
                                                             double corner_threshold, double segment_length,
                                                             double splice_threshold)
{
    path::compound::CompoundPath compound;
    // The spline branch returns early; every other mode goes through image_to_paths, which
    // receives `mode`.
    if (mode == CurveMode::Spline) {
        // Shifts every outline from the image's own coordinates into the caller's, e.g. a
        // component whose rectangle starts at (12, 5) gets 12 and 5 added.
        const point::PointF64 shift = point::to_f64(offset);
        for (path::spline::Spline &spline :
             image_to_splines(image, max_iterations, corner_threshold, segment_length, splice_threshold)) {
            for (point::PointF64 &p : spline.points)
                p = p + shift;
            compound.paths.emplace_back(std::move(spline));
        }
        return compound;
    }
    for (path::paths::PathI32 &outline : image_to_paths(image, mode)) {
        for (point::PointI32 &p : outline.path)
            p = point::wrapping_add(p, offset);
        compound.paths.emplace_back(std::move(outline));
    }
    return compound;
}

// Draws the stored points onto an image the size of the rectangle and traces that image. A point
// (14, 7) in a rectangle starting at (12, 5) lands on pixel (2, 5).
path::compound::CompoundPath Cluster::to_compound_path(CurveMode mode, std::size_t max_iterations,
                                                       double corner_threshold, double segment_length,
                                                       double splice_threshold) const
{
    auto image = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(rect.width()),
                                                     static_cast<std::size_t>(rect.height()));
    for (const point::PointI32 &p : points)
        image.set_pixel_unchecked(static_cast<std::size_t>(p.x - rect.left),
                                  static_cast<std::size_t>(p.y - rect.top), true);
    // The rectangle's corner moves the outlines back into image coordinates.
    return image_to_compound_path({rect.left, rect.top}, image, mode, max_iterations, corner_threshold,
                                  segment_length, splice_threshold);
}

} // namespace mirelund::clusters

namespace mirelund::clusters {

// Labels the set pixels once and paints each component that is large enough onto an image the size
// of its rectangle. That image is traced at the rectangle's corner, so no per-pixel point list is
// built.
std::vector<path::compound::CompoundPath> to_compound_paths(const image::format::BinaryImage &image,
                                                            std::uint64_t min_pixels, CurveMode mode,
                                                            std::size_t max_iterations,
                                                            double corner_threshold, double segment_length,
                                                            double splice_threshold)
{
    std::vector<path::compound::CompoundPath> result;
    const RunLabelling components(image, true);
    for (const RunLabelling::Label &component : components.labels()) {
        // Empty labels are skipped even when `min_pixels` is 0; with `min_pixels` 5, a 4-pixel
        // component is dropped.
        if (component.size == 0 || component.size < min_pixels)
            continue;
        const Rect &r = component.rect;
        auto own = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(r.width()),
                                                       static_cast<std::size_t>(r.height()));
        components.paint(component, own, {r.left, r.top});
        result.push_back(Cluster::image_to_compound_path({r.left, r.top}, own, mode, max_iterations,
                                                         corner_threshold, segment_length, splice_threshold));
    }
    return result;
}

} // namespace mirelund::clusters
