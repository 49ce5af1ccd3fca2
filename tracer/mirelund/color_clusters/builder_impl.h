// The clustering as a stage machine, run tick by tick.
// Stage 1 clusters similar colours in one raster pass; stage 2 visits the clusters from the
// smallest area up, merges each into its most similar neighbour and decides which stay layers;
// stage 3 reports completion.
// Invariants: cluster number 0 is reserved and holds no pixel unless a pixel similar to a key
// pixel joins it; every pixel of a live cluster carries its number in `cluster_indices`; a kept
// layer keeps its own pixel chain while its pixels carry the number of the cluster it joined.
#pragma once

#include "mirelund/color_clusters/area_histogram.h"
#include "mirelund/color_clusters/builder.h"
#include "mirelund/color_clusters/cluster.h"
#include "mirelund/color_clusters/container.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mirelund::color_clusters::builder {

// The settings are inherited as they were prepared; the rest is the clustering's own state.
class BuilderImpl : public Builder {
  public:
    // The image must have fewer than 2^32 pixels (pixel indices are 32-bit).
    explicit BuilderImpl(Builder builder);

    // One bounded step; true once the work is complete.
    bool tick();

    // Moves the result out; the builder is spent afterwards.
    container::ClustersView result();

    void merge_cluster_into(std::uint32_t from, std::uint32_t to, bool keep, bool hole);
    void transfer_pixels(std::uint32_t from, std::uint32_t to);

    // The colour at (x, y), or none outside the image's pixel range or once the raster stage,
    // the last to read the pixels, has released them.
    std::optional<color::Color> pixel_color_at(std::int64_t x, std::int64_t y) const;

    std::vector<cluster::Cluster> clusters;
    std::vector<std::uint32_t> cluster_indices;
    std::vector<std::uint32_t> pixel_links;
    std::vector<cluster::HoleLink> hole_links;
    std::vector<cluster::ColorSum> kept_sums;
    AreaHistogram area_histogram;
    std::vector<std::uint32_t> clusters_output;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int stage = 1;
    // Next pixel index in stage 1; positions taken so far in stage 2.
    std::uint32_t next = 0;
    std::uint32_t next_cluster = 1;

  private:
    std::size_t count_cluster_starts() const;
    bool tick_raster();
    bool tick_merge();
    void cluster_pixel(std::uint32_t index, std::uint32_t x, std::uint32_t y);
    void finish_raster();
    void merge_position();
    void visit(std::uint32_t number);
    void collect_neighbours(std::uint32_t own, const cluster::Cluster &cluster);
    std::size_t perimeter(std::uint32_t own, const cluster::Cluster &cluster);
    void add_kept(std::uint32_t to, cluster::ColorSum sum);
    bool keyed() const { return key_color != color::Color{}; }
    color::Color color_at(std::uint32_t index) const
    {
        const std::uint8_t *p = image.pixels.data() + std::size_t{index} * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Scratch of stage 2, reused across visits.
    std::vector<std::uint32_t> position_clusters_;
    std::vector<std::uint32_t> neighbours_;
    std::vector<NeighbourPair> pairs_;
    // Per pixel: marks of the perimeter count, all clear between counts.
    std::vector<std::uint8_t> pixel_marks_;
};

} // namespace mirelund::color_clusters::builder
