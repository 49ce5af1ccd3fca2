// Front of the colour clustering: settings in, clusters and layers out.
#pragma once

#include "mirelund/color_clusters/builder.h"
#include "mirelund/color_clusters/container.h"
#include "mirelund/color_clusters/runner_config.h"

#include <string>
#include <variant>

namespace mirelund::color_clusters::runner {

class Runner {
  public:
    // The builder with its four tests, or an error text when the settings cannot be run: a
    // same-colour shift of 8 or more (a colour precision of 0 or less) would compare nothing.
    static std::variant<builder::Builder, std::string> builder(RunnerConfig config);

    // Runs the clustering to completion. Images of 2^32 - 1 pixels or more are refused: pixel
    // indices and cluster numbers are 32-bit, and the number for the next new cluster can run to
    // one more than the pixel count.
    static std::variant<container::ClustersView, std::string> run(RunnerConfig config);
};

} // namespace mirelund::color_clusters::runner
