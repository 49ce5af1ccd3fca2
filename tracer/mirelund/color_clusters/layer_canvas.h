// A one-bit canvas as large as the image, on which the layers are drawn one after another to cut
// out each layer's image on its bounding rectangle.
// Input: a cluster's pixel chain. Output: the one-bit image of its pixels on its bounding
// rectangle, and the rectangle, the same as finding the rectangle from the pixels and drawing
// them again. The chain is walked once without a division per pixel (a pixel's bit on the canvas
// is its index); the rows come from the lowest and highest index, the columns from the union of
// the rows, or from a second walk where the rows are wider than the layer has pixels. The canvas
// is clear between cuts.
#pragma once

#include "mirelund/color_clusters/cluster.h"
#include "mirelund/image.h"
#include "mirelund/rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::cluster {

class LayerCanvas {
  public:
    LayerCanvas(std::uint32_t width, std::uint32_t height);

    image::format::BinaryImage cut(const Cluster &cluster, const std::vector<std::uint32_t> &pixel_links,
                                   Rect &rect);

  private:
    std::size_t width_;
    // Bit i is pixel index i; one more word than the pixels need, so a 32-bit read at any bit
    // stays inside.
    std::vector<std::uint32_t> canvas_;
    // The union of the rows of the current layer, a bit per column, with the same spare word.
    std::vector<std::uint32_t> columns_;
};

} // namespace mirelund::color_clusters::cluster
