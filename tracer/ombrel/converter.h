// The converter: RGBA image in, traced document out.
// Binary mode: ink = red below 128; every 4-connected component of at least filter_speckle^2
// pixels becomes one black path, in discovery order. Colour mode: transparent pixels are keyed
// to an unused colour when the image looks transparent, then the colour clustering decides the
// layers. Coordinates: pixel corners, y downwards.
#pragma once

#include "mirelund/color.h"
#include "mirelund/image.h"
#include "ombrel/config.h"
#include "ombrel/svg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ombrel::converter {

// The document, or an error text for the caller.
using ConvertResult = std::variant<svg::SvgFile, std::string>;

// Expected failures come back as error texts; broken internal invariants throw.
ConvertResult convert(mirelund::image::format::ColorImage image, const config::Config &config);

// The binary branch of `convert` read straight from `width` × `height` RGBA pixels, which it
// only reads, so the caller need not copy them first.
ConvertResult convert_binary(const std::uint8_t *rgba, std::size_t width, std::size_t height,
                             const config::Config &config);

// A pixel is set exactly when its red byte is below 128; alpha and the other channels are ignored.
mirelund::image::format::BinaryImage binarize_by_red(const mirelund::image::format::ColorImage &image);

// Whether enough pixels of five sampled rows are fully transparent to key the image.
bool should_key_image(const mirelund::image::format::ColorImage &image);

// The first of the six primaries and up to six random colours (drawn from `seed`) whose red,
// green and blue occur in no pixel; alpha 255.
std::optional<mirelund::color::Color>
find_unused_color_in_image(const mirelund::image::format::ColorImage &image, std::uint64_t seed);

// Every pixel whose alpha is 0 becomes `key_color`; partly transparent pixels stay as they are.
void key_transparent_pixels(mirelund::image::format::ColorImage &image,
                            const mirelund::color::Color &key_color);

// The colour branch after keying: clusters `image` (keyed with `key_color`, or not keyed when it
// is (0, 0, 0, 0)) and emits the layers decided last first. `config.color_precision` is 1 or
// more here. Defined with the colour clustering.
ConvertResult color_image_to_svg(mirelund::image::format::ColorImage image, const config::Config &config,
                                 mirelund::color::Color key_color);

} // namespace ombrel::converter
