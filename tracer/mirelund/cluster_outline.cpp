// Outlines of one component. Input: a one-bit image of the component (or of any shape) and an
// offset. Output: the compound path, outer outline first (clockwise, holes filled), then every
// hole (anticlockwise), all moved by the offset into image coordinates.
// Invariant: each outline is walked on an image no larger than its own bounding rectangle.
#include "mirelund/clusters.h"

#include "mirelund/run_labelling.h"

#include <cstdint>
#include <utility>

namespace mirelund::clusters {

namespace {

struct Entry {
    image::format::BinaryImage image;
    point::PointI32 offset;
};

// The shape with its holes filled, then one image per hole, each with its offset.
std::vector<Entry> outline_entries(const image::format::BinaryImage &image)
{
    std::vector<Entry> entries;
    entries.push_back(Entry{image, {0, 0}});
    // A hole is a background component that touches no border.
    const RunLabelling background(image, false);
    const auto width = static_cast<std::int64_t>(image.width);
    const auto height = static_cast<std::int64_t>(image.height);
    for (const RunLabelling::Label &region : background.labels()) {
        const Rect &r = region.rect;
        if (region.size == 0 || r.left == 0 || r.top == 0 || r.right == width || r.bottom == height)
            continue;
        auto hole = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(r.width()),
                                                        static_cast<std::size_t>(r.height()));
        background.paint(region, entries.front().image, {0, 0});
        background.paint(region, hole, {r.left, r.top});
        entries.push_back(Entry{std::move(hole), {r.left, r.top}});
    }
    return entries;
}

} // namespace

std::vector<path::paths::PathI32> Cluster::image_to_paths(const image::format::BinaryImage &image,
                                                          CurveMode mode)
{
    std::vector<path::paths::PathI32> result;
    const std::vector<Entry> entries = outline_entries(image);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        path::paths::PathI32 outline = path::paths::image_to_path(entries[i].image, i == 0, mode);
        if (outline.path.empty())
            continue;
        for (point::PointI32 &p : outline.path)
            p = point::wrapping_add(p, entries[i].offset);
        result.push_back(std::move(outline));
    }
    return result;
}

std::vector<path::spline::Spline> Cluster::image_to_splines(const image::format::BinaryImage &image,
                                                            std::size_t max_iterations,
                                                            double corner_threshold, double segment_length,
                                                            double splice_threshold)
{
    constexpr double outset_ratio = 8.0;
    std::vector<path::spline::Spline> result;
    const std::vector<Entry> entries = outline_entries(image);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        path::spline::Spline spline =
            path::spline::Spline::from_image(entries[i].image, i == 0, max_iterations, corner_threshold,
                                             outset_ratio, segment_length, splice_threshold);
        const point::PointF64 offset = point::to_f64(entries[i].offset);
        for (point::PointF64 &p : spline.points)
            p = p + offset;
        if (spline.points.size() >= 4)
            result.push_back(std::move(spline));
    }
    return result;
}

path::compound::CompoundPath Cluster::image_to_compound_path(const point::PointI32 &offset,
                                                             const image::format::BinaryImage &image,
                                                             CurveMode mode, std::size_t max_iterations,
                                                             double corner_threshold, double segment_length,
                                                             double splice_threshold)
{
    path::compound::CompoundPath compound;
    if (mode == CurveMode::Spline) {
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

path::compound::CompoundPath Cluster::to_compound_path(CurveMode mode, std::size_t max_iterations,
                                                       double corner_threshold, double segment_length,
                                                       double splice_threshold) const
{
    auto image = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(rect.width()),
                                                     static_cast<std::size_t>(rect.height()));
    for (const point::PointI32 &p : points)
        image.set_pixel_unchecked(static_cast<std::size_t>(p.x - rect.left),
                                  static_cast<std::size_t>(p.y - rect.top), true);
    return image_to_compound_path({rect.left, rect.top}, image, mode, max_iterations, corner_threshold,
                                  segment_length, splice_threshold);
}

} // namespace mirelund::clusters

namespace mirelund::clusters {

std::vector<path::compound::CompoundPath> to_compound_paths(const image::format::BinaryImage &image,
                                                            std::uint64_t min_pixels, CurveMode mode,
                                                            std::size_t max_iterations,
                                                            double corner_threshold, double segment_length,
                                                            double splice_threshold)
{
    std::vector<path::compound::CompoundPath> result;
    const RunLabelling components(image, true);
    for (const RunLabelling::Label &component : components.labels()) {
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
