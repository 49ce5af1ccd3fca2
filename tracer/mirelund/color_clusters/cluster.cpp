// Outline of a colour cluster. Input: a cluster and the clustering result it belongs to.
// Output: its compound path, component by component in label order, in image coordinates.
#include "mirelund/color_clusters/cluster.h"

#include "mirelund/clusters.h"
#include "mirelund/color_clusters/container.h"
#include "mirelund/color_clusters/layer_canvas.h"

#include <algorithm>

namespace mirelund::color_clusters::cluster {

namespace {

// Whether the set pixels of `image`, `count` of them with pixel `first` among them, form one
// 4-connected component. Labelling would give the same answer, but also a label, a link and a
// point per pixel of the rectangle, for every layer; a scanline fill needs one bit per pixel and
// one seed per run.
bool is_one_component(const image::format::BinaryImage &image, std::size_t first, std::size_t count)
{
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    // Marks the pixels already filled, so each run is counted once; since the fill only ever
    // reaches set pixels, `found` can equal `count` only when every set pixel is connected to
    // pixel `first`.
    BitVector reached(width * height);
    auto set = [&](std::size_t x, std::size_t y) { return image.get_pixel_unchecked(x, y); };
    struct Seed {
        std::size_t x, y;
    };
    // The fill starts from pixel `first`, split into column and row by the image's own width.
    std::vector<Seed> pending{{first % width, first / width}};
    std::size_t found = 0;
    // Every run of set pixels in a row between the columns, not reached yet, gets one seed.
    auto seed_runs = [&](std::size_t left, std::size_t right, std::size_t y) {
        bool in_run = false;
        for (std::size_t x = left; x <= right; ++x) {
            // A seed is pushed only where an open run begins, so ten set pixels in a row push one
            // seed, not ten.
            const bool open = set(x, y) && !reached.get_unchecked(y * width + x);
            if (open && !in_run)
                pending.push_back({x, y});
            in_run = open;
        }
    };
    while (!pending.empty()) {
        const Seed seed = pending.back();
        pending.pop_back();
        // A run can be seeded twice, from the row above and the row below, before either seed is
        // filled; the second pop is skipped so `found` never counts the run again.
        if (reached.get_unchecked(seed.y * width + seed.x))
            continue;
        std::size_t left = seed.x;
        std::size_t right = seed.x;
        // The seed's run is widened both ways while pixels stay set.
        while (left > 0 && set(left - 1, seed.y))
            --left;
        while (right + 1 < width && set(right + 1, seed.y))
            ++right;
        for (std::size_t x = left; x <= right; ++x)
            reached.set_unchecked(seed.y * width + x, true);
        // For example, a seed at x = 4 whose row has set pixels 2 to 6 gives left 2 and right 6,
        // and `found` grows by 5.
        found += right - left + 1;
        // Only the columns of the run are scanned in the adjacent rows, because 4-connection joins
        // a pixel only to the one directly above or below it.
        if (seed.y > 0)
            seed_runs(left, right, seed.y - 1);
        if (seed.y + 1 < height)
            seed_runs(left, right, seed.y + 1);
    }
    // Fewer pixels reached than `count` means some set pixel lies in another component.
    return found == count;
}

} // namespace

ColorSum residue_sum(const Cluster &cluster, const std::vector<ColorSum> &kept_sums)
{
    ColorSum sum = cluster.total();
    // An entry of 0 means the cluster took in no layer, so the total is already the fill.
    if (cluster.kept != 0)
        sum.subtract(kept_sums[cluster.kept]);
    return sum;
}

Rect bounds(const Cluster &cluster, const std::vector<std::uint32_t> &pixel_links, std::uint32_t width)
{
    // A cluster with no pixels gets the default rectangle.
    if (cluster.indices.count == 0)
        return {};
    // `left` starts at `width` so that any pixel lowers it; top and bottom start at the head's
    // row, which is one of the cluster's own pixels.
    std::uint32_t left = width, right = 0, top = cluster.indices.head / width, bottom = top;
    cluster.indices.for_each(pixel_links, [&](std::uint32_t index) {
        const std::uint32_t y = index / width;
        // The column is found without a second division: index 23 at width 10 gives y = 2 and x =
        // 23 − 20 = 3.
        const std::uint32_t x = index - y * width;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    });
    // Right and bottom are exclusive, so a lone pixel at (3, 2) gives the rectangle (3, 2, 4, 3).
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(right + 1), static_cast<std::int32_t>(bottom + 1)};
}

namespace {

image::format::BinaryImage draw(const Cluster &cluster, const container::ClustersView &view, bool hole,
                                const Rect &rect)
{
    auto image = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(rect.width()),
                                                     static_cast<std::size_t>(rect.height()));
    const std::size_t width = view.width;
    auto set = [&](std::uint32_t index, bool value) {
        // Every pixel of a cluster lies inside its rectangle.
        image.set_pixel_unchecked(index % width - static_cast<std::size_t>(rect.left),
                                  index / width - static_cast<std::size_t>(rect.top), value);
    };
    cluster.indices.for_each(view.pixel_links, [&](std::uint32_t index) { set(index, true); });
    // With `hole`, the pixels of each recorded child are cleared again; `at` throws
    // `std::out_of_range` for a child number outside `clusters`.
    if (hole)
        cluster.holes.for_each(view.hole_links, [&](std::uint32_t child) {
            view.clusters.at(child).indices.for_each(view.pixel_links,
                                                     [&](std::uint32_t index) { set(index, false); });
        });
    return image;
}

} // namespace

image::format::BinaryImage to_image_with_hole(const Cluster &cluster, const container::ClustersView &view,
                                              bool hole)
{
    // The rectangle comes from a walk of the pixel chain, and the drawing is a second walk of the
    // same chain.
    return draw(cluster, view, hole, bounds(cluster, view.pixel_links, view.width));
}

namespace {

// The outlines of a cluster's image on its rectangle.
path::compound::CompoundPath outline(const Cluster &cluster, std::uint32_t view_width,
                                     const image::format::BinaryImage &image, const Rect &rect, bool hole,
                                     path::CurveMode mode, std::size_t max_iterations,
                                     double corner_threshold, double segment_length, double splice_threshold)
{
    // The usual layer is one piece: its component is the whole image, at the layer's corner.
    if (!hole && cluster.indices.count > 0) {
        const std::size_t width = view_width;
        const std::size_t head = cluster.indices.head;
        // The head's place inside the image is its image position less the rectangle's corner:
        // width 10, head 23, rect left 2 and top 1, and image width 4 give (2 − 1) × 4 + (3 − 2) =
        // 5.
        const std::size_t first = (head / width - static_cast<std::size_t>(rect.top)) * image.width +
                                  (head % width - static_cast<std::size_t>(rect.left));
        // A single component is traced directly at the rectangle's corner, with no labelling at
        // all.
        if (is_one_component(image, first, cluster.indices.count))
            return clusters::Cluster::image_to_compound_path({rect.left, rect.top}, image, mode,
                                                             max_iterations, corner_threshold, segment_length,
                                                             splice_threshold);
    }
    // Otherwise, when holes were cleared or the pixels fall apart, each labelled component is
    // redrawn on its own rectangle and traced, and its paths are appended in label order.
    path::compound::CompoundPath result;
    for (const clusters::Cluster &component : clusters::to_clusters(image)) {
        const Rect &r = component.rect;
        auto part = image::format::BinaryImage::new_w_h(static_cast<std::size_t>(r.width()),
                                                        static_cast<std::size_t>(r.height()));
        for (const point::PointI32 &p : component.points)
            part.set_pixel(static_cast<std::size_t>(p.x - r.left), static_cast<std::size_t>(p.y - r.top),
                           true);
        // The component's rectangle is relative to the layer's image, so the layer's corner is
        // added to turn it into image coordinates.
        const point::PointI32 offset{r.left + rect.left, r.top + rect.top};
        path::compound::CompoundPath paths = clusters::Cluster::image_to_compound_path(
            offset, part, mode, max_iterations, corner_threshold, segment_length, splice_threshold);
        for (auto &element : paths.paths)
            result.paths.push_back(std::move(element));
    }
    return result;
}

} // namespace

path::compound::CompoundPath Cluster::to_compound_path(const container::ClustersView &view, bool hole,
                                                       path::CurveMode mode, std::size_t max_iterations,
                                                       double corner_threshold, double segment_length,
                                                       double splice_threshold) const
{
    const Rect rect = bounds(*this, view.pixel_links, view.width);
    // `rect` is computed once and used both for drawing and as the outline's offset.
    return outline(*this, view.width, draw(*this, view, hole, rect), rect, hole, mode, max_iterations,
                   corner_threshold, segment_length, splice_threshold);
}

path::compound::CompoundPath Cluster::to_compound_path(const container::ClustersView &view,
                                                       LayerCanvas &canvas, path::CurveMode mode,
                                                       std::size_t max_iterations, double corner_threshold,
                                                       double segment_length, double splice_threshold) const
{
    Rect rect;
    // `cut` fills `rect` along with the image, and the canvas is clear again afterwards for the
    // next layer.
    const image::format::BinaryImage image = canvas.cut(*this, view.pixel_links, rect);
    // `hole` is false here, so the outline always includes the pixels of any children.
    return outline(*this, view.width, image, rect, false, mode, max_iterations, corner_threshold,
                   segment_length, splice_threshold);
}

} // namespace mirelund::color_clusters::cluster
