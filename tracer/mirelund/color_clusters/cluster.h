// One colour cluster: the pixels it holds, its colour sums and the child layers recorded as its
// holes; and the step from a cluster to its outlines. A noisy image starts about one cluster per
// pixel, so the record is kept small: the bounding rectangle, needed only for the outlines of the
// layers, is found from the pixels then.
// Pixel indices are y * width + x; rectangles and outlines are in image coordinates.
#pragma once

#include "mirelund/color_clusters/color_sum.h"
#include "mirelund/color_clusters/hole_list.h"
#include "mirelund/color_clusters/pixel_chain.h"
#include "mirelund/image.h"
#include "mirelund/path/compound.h"
#include "mirelund/path/curve_mode.h"
#include "mirelund/rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::container {
struct ClustersView;
}

namespace mirelund::color_clusters::cluster {

class LayerCanvas;

struct Cluster {
    // The pixels in the order they joined, including those of the clusters merged into it; the
    // chain's length is the cluster's area.
    PixelChain indices;
    // The child layers recorded as holes. A kept child's chain never changes again, so its
    // pixels are exactly the pixel indices it gave up as a hole.
    HoleList holes;
    // The colours of the pixels the cluster holds; their count is the area.
    ChannelSums sum;
    // Where the cluster took in kept child layers: its entry of the table of kept sums, holding
    // the colours of the child layers' pixels, which its fill leaves out (0: none). Few clusters
    // ever take in a layer, so the table holds only theirs.
    std::uint32_t kept = 0;

    std::size_t area() const { return indices.count; }
    ColorSum total() const { return {sum, indices.count}; }
    color::Color average() const { return sum.average(indices.count); }

    // The compound path of the cluster's pixels (without the holes' pixels when `hole`), one
    // element group per 4-connected component, in image coordinates. Thresholds in radians.
    path::compound::CompoundPath to_compound_path(const container::ClustersView &view, bool hole,
                                                  path::CurveMode mode, std::size_t max_iterations,
                                                  double corner_threshold, double segment_length,
                                                  double splice_threshold) const;

    // The same without holes, cut out on `canvas`: what the converter traces for every layer.
    path::compound::CompoundPath to_compound_path(const container::ClustersView &view, LayerCanvas &canvas,
                                                  path::CurveMode mode, std::size_t max_iterations,
                                                  double corner_threshold, double segment_length,
                                                  double splice_threshold) const;
};

// Its own pixels and those of the clusters merged into it, without child layers: the fill.
ColorSum residue_sum(const Cluster &cluster, const std::vector<ColorSum> &kept_sums);

// The bounding rectangle of the cluster's pixels.
Rect bounds(const Cluster &cluster, const std::vector<std::uint32_t> &pixel_links, std::uint32_t width);

// A one-bit image of the cluster's bounding rectangle with its pixels set; with `hole`, the pixels of its
// holes are cleared again.
image::format::BinaryImage to_image_with_hole(const Cluster &cluster, const container::ClustersView &view,
                                              bool hole);

} // namespace mirelund::color_clusters::cluster
