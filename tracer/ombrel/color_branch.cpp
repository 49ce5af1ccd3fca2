// The converter's colour branch after keying.
// Input: the (keyed) RGBA image, the settings and the key colour ((0, 0, 0, 0) = not keyed).
// Output: one path per layer of the colour clustering, the layer decided last written first, so
// the one decided first (a small detail) ends up on top.
#include "ombrel/converter.h"

#include "mirelund/color_clusters/layer_canvas.h"
#include "mirelund/color_clusters/runner.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ombrel::converter {

namespace {

using mirelund::color::Color;

constexpr double pi = 3.141592653589793;

double radians(std::int32_t degrees)
{
    return static_cast<double>(degrees) / 180.0 * pi;
}

// Saturated like the binary branch's area: a speckle size whose square overflows drops every layer.
std::size_t speckle_area(std::size_t filter_speckle)
{
    if (filter_speckle != 0 && filter_speckle > std::numeric_limits<std::size_t>::max() / filter_speckle)
        return std::numeric_limits<std::size_t>::max();
    return filter_speckle * filter_speckle;
}

} // namespace

ConvertResult color_image_to_svg(mirelund::image::format::ColorImage image, const config::Config &config,
                                 mirelund::color::Color key_color)
{
    namespace runner = mirelund::color_clusters::runner;
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    runner::RunnerConfig settings;
    settings.image = std::move(image);
    settings.min_area = speckle_area(config.filter_speckle);
    settings.max_area = width * height;
    settings.hole_neighbours = 1;
    settings.batch_size = 25600;
    settings.is_same_color_a = 8 - config.color_precision;
    settings.is_same_color_b = 1;
    settings.layer_diff = config.layer_diff;
    settings.key_color = key_color;

    auto run = runner::Runner::run(std::move(settings));
    if (auto *error = std::get_if<std::string>(&run))
        return std::move(*error);
    auto &view = std::get<mirelund::color_clusters::container::ClustersView>(run);

    // The outlines need only the layers' own records, their fills and the pixel links: on a noisy
    // image the rest of the clustering (a record per cluster, a number and a colour per pixel) is
    // most of its memory, and goes before the outlines are traced.
    struct Layer {
        mirelund::color_clusters::cluster::Cluster cluster;
        Color fill;
    };
    std::vector<Layer> layers;
    layers.reserve(view.clusters_output.size());
    for (auto number = view.clusters_output.rbegin(); number != view.clusters_output.rend(); ++number) {
        const auto &cluster = view.clusters.at(*number);
        layers.push_back({cluster, residue_sum(cluster, view.kept_sums).average()});
    }
    std::vector<mirelund::color_clusters::cluster::Cluster>().swap(view.clusters);
    std::vector<std::uint32_t>().swap(view.cluster_indices);
    std::vector<std::uint8_t>().swap(view.pixels);

    const double corner = radians(config.corner_threshold);
    const double splice = radians(config.splice_threshold);
    svg::SvgFile file{{}, config.path_precision, width, height};
    file.paths.reserve(layers.size());
    // Without holes, the outline reads only the layer's own pixel chain.
    mirelund::color_clusters::cluster::LayerCanvas canvas(view.width, view.height);
    for (const Layer &layer : layers)
        file.paths.push_back(
            svg::SvgPath{layer.cluster.to_compound_path(view, canvas, config.mode, config.max_iterations,
                                                        corner, config.segment_length, splice),
                         layer.fill});
    return file;
}

} // namespace ombrel::converter
