// The settings of one colour clustering, as the converter fills them.
#pragma once

#include "mirelund/color.h"
#include "mirelund/image.h"

#include <cstddef>
#include <cstdint>

namespace mirelund::color_clusters::runner {

struct RunnerConfig {
    image::format::ColorImage image;
    // A layer's area must lie strictly between these two.
    std::size_t min_area = 0;
    std::size_t max_area = 0;
    // A kept cluster with at most this many neighbours is recorded as a hole of its parent.
    std::size_t hole_neighbours = 1;
    // Pixels clustered per stage-1 tick.
    std::uint32_t batch_size = 25600;
    // Right shift of each channel in the same-colour test (8 - colour precision); below 8.
    std::int32_t is_same_color_a = 2;
    // Largest allowed difference of the shifted channels.
    std::int32_t is_same_color_b = 1;
    // Colour difference a layer must exceed.
    std::int32_t layer_diff = 16;
    // Pixels of exactly this RGBA are not clustered, unless it is all zero.
    color::Color key_color;
};

} // namespace mirelund::color_clusters::runner
