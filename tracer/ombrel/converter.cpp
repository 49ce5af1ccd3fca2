#include "ombrel/converter.h"

#include "mirelund/clusters.h"

#include <bit>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

namespace ombrel::converter {

namespace {

using mirelund::color::Color;
using mirelund::image::format::BinaryImage;
using mirelund::image::format::ColorImage;

constexpr double pi = 3.141592653589793;

double radians(std::int32_t degrees)
{
    return static_cast<double>(degrees) / 180.0 * pi;
}

// A speckle size of 2^32 or more would overflow the square; no image is that large, so the
// saturated area drops every shape, as the true square would.
std::uint64_t speckle_area(std::size_t filter_speckle)
{
    const std::uint64_t side = filter_speckle;
    if (side != 0 && side > std::numeric_limits<std::uint64_t>::max() / side)
        return std::numeric_limits<std::uint64_t>::max();
    return side * side;
}

// One generator per thread, seeded on first use; it advances once per keyed image.
std::uint64_t next_key_seed()
{
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    return generator();
}

// Whole words at a time: the bit of pixel i is bit i % 32 of word i / 32. A red byte below 128
// is one whose top bit is clear.
BinaryImage binarize_pixels(const std::uint8_t *rgba, std::size_t width, std::size_t height)
{
    BinaryImage result = BinaryImage::new_w_h(width, height);
    const std::size_t count = width * height;
    std::size_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels from four 64-bit loads: the top bits of the two red bytes in each load
        // (bits 7 and 39) are shifted apart by two per load, so pixels 0, 2, 4, 6 sit on bits 7 to
        // 13 and pixels 1, 3, 5, 7 on bits 39 to 45; one multiplication by 2^31 + 1 moves the
        // first set onto bits 38, 40, 42, 44 beside the second, without any carry.
        constexpr std::uint64_t red_tops = 0x0000008000000080ull;
        auto load = [](const std::uint8_t *at) {
            std::uint64_t two;
            std::memcpy(&two, at, sizeof two);
            return ~two & red_tops;
        };
        for (; word < count / 32; ++word) {
            std::uint32_t bits = 0;
            const std::uint8_t *at = rgba + word * 128;
            for (std::uint32_t shift = 0; shift < 32; shift += 8, at += 32) {
                const std::uint64_t gathered =
                    load(at) | (load(at + 8) << 2) | (load(at + 16) << 4) | (load(at + 24) << 6);
                bits |= static_cast<std::uint32_t>(((gathered * 0x80000001ull) >> 38) & 0xffu) << shift;
            }
            result.pixels.set_word_unchecked(word, bits);
        }
    }
    for (std::size_t i = word * 32; i < count; ++i)
        if (rgba[i * 4] < 128)
            result.pixels.set_unchecked(i, true);
    return result;
}

svg::SvgFile trace_binary(const std::uint8_t *rgba, std::size_t width, std::size_t height,
                          const config::Config &config)
{
    const std::uint64_t area = speckle_area(config.filter_speckle);
    const double corner = radians(config.corner_threshold);
    const double splice = radians(config.splice_threshold);
    svg::SvgFile file{{}, config.path_precision, width, height};
    for (mirelund::path::compound::CompoundPath &path :
         mirelund::clusters::to_compound_paths(binarize_pixels(rgba, width, height), area, config.mode,
                                               config.max_iterations, corner, config.segment_length, splice))
        file.paths.push_back(svg::SvgPath{std::move(path), Color{0, 0, 0, 255}});
    return file;
}

} // namespace

BinaryImage binarize_by_red(const ColorImage &image)
{
    return binarize_pixels(image.pixels.data(), image.width, image.height);
}

bool should_key_image(const ColorImage &image)
{
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    if (width == 0 || height == 0)
        return false;
    const auto threshold = static_cast<std::uint64_t>(static_cast<float>(2 * width) * 0.2f);
    const std::size_t rows[] = {0, height / 4, height / 2, (3 * height) / 4, height - 1};
    std::uint64_t count = 0;
    for (const std::size_t y : rows) {
        const std::uint8_t *row = image.pixels.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            if (row[x * 4 + 3] == 0)
                ++count;
            if (count >= threshold)
                return true;
        }
    }
    return false;
}

std::optional<Color> find_unused_color_in_image(const ColorImage &image, std::uint64_t seed)
{
    const std::size_t count = image.width * image.height;
    const std::uint8_t *pixels = image.pixels.data();
    auto unused = [&](const Color &candidate) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t *p = pixels + i * 4;
            if (p[0] == candidate.r && p[1] == candidate.g && p[2] == candidate.b)
                return false;
        }
        return true;
    };
    static constexpr Color fixed[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                      {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    for (const Color &candidate : fixed)
        if (unused(candidate))
            return candidate;
    std::mt19937_64 random{seed};
    for (int i = 0; i < 6; ++i) {
        const std::uint64_t bits = random();
        const Color candidate{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                              static_cast<std::uint8_t>(bits >> 16), 255};
        if (unused(candidate))
            return candidate;
    }
    return std::nullopt;
}

void key_transparent_pixels(ColorImage &image, const Color &key_color)
{
    const std::size_t count = image.width * image.height;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t *p = image.pixels.data() + i * 4;
        if (p[3] == 0) {
            p[0] = key_color.r;
            p[1] = key_color.g;
            p[2] = key_color.b;
            p[3] = key_color.a;
        }
    }
}

ConvertResult convert_binary(const std::uint8_t *rgba, std::size_t width, std::size_t height,
                             const config::Config &config)
{
    return trace_binary(rgba, width, height, config);
}

ConvertResult convert(ColorImage image, const config::Config &config)
{
    if (config.color_mode == config::ColorMode::Binary)
        return trace_binary(image.pixels.data(), image.width, image.height, config);

    Color key_color{0, 0, 0, 0};
    if (should_key_image(image)) {
        const std::optional<Color> unused = find_unused_color_in_image(image, next_key_seed());
        if (!unused)
            return std::string("unable to find unused color in image to use as key");
        key_color = *unused;
        key_transparent_pixels(image, key_color);
    }
    // The same-colour test shifts each channel right by 8 - color_precision; a shift of 8 or more
    // has no meaning, so such a precision is refused rather than traced.
    if (config.color_precision <= 0)
        return std::string("color precision out of range");
    return color_image_to_svg(std::move(image), config, key_color);
}

} // namespace ombrel::converter
