// The settings of one clustering, with its four tests built: what `Runner::builder` prepares
// and `BuilderImpl` runs.
#pragma once

#include "mirelund/color.h"
#include "mirelund/color_clusters/layer_tests.h"
#include "mirelund/image.h"

#include <cstdint>

namespace mirelund::color_clusters::builder {

struct Builder {
    image::format::ColorImage image;
    SameColorTest same_color_test;
    ColorDiff color_diff;
    KeepLayerTest keep_layer_test;
    HoleTest hole_test;
    // Pixels clustered per raster tick.
    std::uint32_t batch_size = 25600;
    // Pixels of exactly this RGBA are left out; all zero switches keying off.
    color::Color key_color;
};

} // namespace mirelund::color_clusters::builder
