// The flat interface. Input: caller-owned RGBA8 pixels and the parameters as plain C values.
// Output: a heap string (document or error text) that only nookly_free_string takes back.
// Invariant: nothing thrown inside the engine crosses this boundary.
#include "nookly_trace.h"

#include "ombrel/converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace {

using ombrel::config::ColorMode;
using ombrel::config::CurveMode;

char *copy_string(std::string_view text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void set_error_out(char **error_out, std::string_view text)
{
    if (error_out == nullptr)
        return;
    *error_out = copy_string(text.find('\0') == std::string_view::npos ? text : std::string_view("error"));
}

// The caller's copy of the document, written line by line straight into its own heap block, each
// path released once written: the document is never held twice, nor beside all its paths.
char *write_document(ombrel::svg::SvgFile &file, char **error_out)
{
    char *document = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool has_nul = false;
    auto append = [&](std::string_view text) {
        has_nul = has_nul || text.find('\0') != std::string_view::npos;
        if (size + text.size() + 1 > capacity) {
            const std::size_t grown = std::max(size + text.size() + 1, capacity + capacity / 2 + 4096);
            auto *larger = static_cast<char *>(std::realloc(document, grown));
            if (larger == nullptr)
                throw std::bad_alloc();
            document = larger;
            capacity = grown;
        }
        std::memcpy(document + size, text.data(), text.size());
        size += text.size();
        document[size] = '\0';
    };
    try {
        append(file.header());
        std::string line;
        for (ombrel::svg::SvgPath &entry : file.paths) {
            line.clear();
            entry.append_svg(line, file.path_precision);
            append(line);
            entry = {};
        }
        append(ombrel::svg::SvgFile::footer);
    } catch (...) {
        std::free(document);
        throw;
    }
    if (has_nul) {
        std::free(document);
        set_error_out(error_out, "SVG output contains NUL byte");
        return nullptr;
    }
    return document;
}

CurveMode curve_mode_of(std::uint8_t mode)
{
    switch (mode) {
    case 1:
        return CurveMode::Polygon;
    case 2:
        return CurveMode::Pixel;
    default:
        return CurveMode::Spline;
    }
}

// Outline corners are 32-bit signed pixel coordinates, so a side must fit them; the pixel
// count must stay below 2^62 so that byte counts cannot overflow.
bool dimensions_overflow(std::size_t width, std::size_t height)
{
    constexpr std::uint64_t pixel_limit = std::uint64_t{1} << 62;
    constexpr auto side_limit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const std::uint64_t w = width;
    const std::uint64_t h = height;
    if (w > side_limit || h > side_limit)
        return true;
    return w > std::numeric_limits<std::uint64_t>::max() / h || w * h >= pixel_limit;
}

char *trace(const std::uint8_t *rgba, std::size_t width, std::size_t height,
            const ombrel::config::Config &config, char **error_out)
{
    ombrel::converter::ConvertResult result;
    if (config.color_mode == ColorMode::Binary) {
        // The binary branch only reads the pixels: copying a large image would cost more than
        // tracing it.
        result = ombrel::converter::convert_binary(rgba, width, height, config);
    } else {
        mirelund::image::format::ColorImage image;
        image.pixels.assign(rgba, rgba + width * height * 4);
        image.width = width;
        image.height = height;
        result = ombrel::converter::convert(std::move(image), config);
    }
    if (const auto *error = std::get_if<std::string>(&result)) {
        set_error_out(error_out, *error);
        return nullptr;
    }
    return write_document(std::get<ombrel::svg::SvgFile>(result), error_out);
}

} // namespace

extern "C" char *nookly_trace(const uint8_t *rgba, size_t width, size_t height, size_t filter_speckle,
                              int32_t color_precision, int32_t corner_threshold, int32_t splice_threshold,
                              uint32_t path_precision, double segment_length, uint8_t mode, bool binary_mode,
                              char **error_out)
{
    try {
        if (rgba == nullptr || width == 0 || height == 0) {
            set_error_out(error_out, "invalid image dimensions");
            return nullptr;
        }
        if (dimensions_overflow(width, height)) {
            set_error_out(error_out, "image dimensions overflow");
            return nullptr;
        }
        ombrel::config::Config config;
        if (path_precision != 0)
            config.path_precision = path_precision;
        else
            config.path_precision.reset();
        config.filter_speckle = filter_speckle;
        config.segment_length = segment_length;
        config.max_iterations = 10;
        config.color_precision = color_precision;
        config.layer_diff = 16;
        config.corner_threshold = corner_threshold;
        config.splice_threshold = splice_threshold;
        config.color_mode = binary_mode ? ColorMode::Binary : ColorMode::Color;
        config.mode = curve_mode_of(mode);
        return trace(rgba, width, height, config, error_out);
    } catch (const std::bad_alloc &) {
        set_error_out(error_out, "out of memory");
    } catch (const std::exception &error) {
        set_error_out(error_out, error.what());
    } catch (...) {
        set_error_out(error_out, "internal error");
    }
    return nullptr;
}

extern "C" void nookly_free_string(char *s)
{
    if (s == nullptr)
        return;
    s[0] = '\0';
    std::free(s);
}
