// Placeholder until the colour clustering lands; the clustering stage replaces this file.
#include "ombrel/converter.h"

namespace ombrel::converter {

ConvertResult color_image_to_svg(mirelund::image::format::ColorImage, const config::Config &,
                                 mirelund::color::Color)
{
    return std::string("color tracing is not available");
}

} // namespace ombrel::converter
