// The result of the colour clustering as the converter reads it.
// Invariant: every pixel index of every cluster lies below width * height; `clusters_output`
// holds the numbers of the layers in the order they were decided.
#pragma once

#include "mirelund/color_clusters/cluster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelund::color_clusters::container {

struct ClustersView {
    // Empty: the clustering releases the pixels once it has read them.
    std::vector<std::uint8_t> pixels;
    std::vector<cluster::Cluster> clusters;
    std::vector<std::uint32_t> cluster_indices;
    // The link array behind every cluster's pixel chain.
    std::vector<std::uint32_t> pixel_links;
    // The table behind every cluster's hole list.
    std::vector<cluster::HoleLink> hole_links;
    // The sums behind every cluster's `kept` entry (entry 0 unused).
    std::vector<cluster::ColorSum> kept_sums;
    std::vector<std::uint32_t> clusters_output;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace mirelund::color_clusters::container
