/*
 * Turns a RunnerConfig into a builder and drives it to a result: run checks the image size first,
 * builder checks the colour shift and copies the settings into the builder's tests, and
 * BuilderImpl is then ticked until it reports done.
 */
#include "mirelund/color_clusters/runner.h"

#include "mirelund/color_clusters/builder_impl.h"

#include <cstdint>
#include <utility>

namespace mirelund::color_clusters::runner {

std::variant<builder::Builder, std::string> Runner::builder(RunnerConfig config)
{
    if (config.is_same_color_a >= 8)
        return std::string("color precision out of range");
    builder::Builder b;
    b.image = std::move(config.image);
    b.same_color_test = {config.is_same_color_a, config.is_same_color_b};
    b.keep_layer_test = {config.min_area, config.max_area, config.layer_diff};
    b.hole_test = {config.hole_neighbours};
    // A batch of 0 would never finish the raster stage.
    b.batch_size = config.batch_size == 0 ? 1 : config.batch_size;
    b.key_color = config.key_color;
    return b;
}

std::variant<container::ClustersView, std::string> Runner::run(RunnerConfig config)
{
    const std::uint64_t pixels = std::uint64_t{config.image.width} * config.image.height;
    // The product is taken in 64 bits, so 70000 x 70000 = 4.9e9 pixels is refused instead of
    // wrapping.
    if (config.image.width > UINT32_MAX || config.image.height > UINT32_MAX || pixels >= UINT32_MAX)
        return std::string("image dimensions overflow");
    auto made = builder(std::move(config));
    // The builder's error text is passed through unchanged.
    if (auto *error = std::get_if<std::string>(&made))
        return std::move(*error);
    builder::BuilderImpl impl(std::move(std::get<builder::Builder>(made)));
    // tick returns true only once clustering is finished, so run blocks until then.
    while (!impl.tick()) {
    }
    return impl.result();
}

} // namespace mirelund::color_clusters::runner
