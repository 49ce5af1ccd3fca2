// The traced document and its exact SVG text.
// Input: one entry per traced shape (outlines and fill), in drawing order, and the image size.
// Output: declaration, generator comment, svg start tag, one unindented path line per entry and
// the end tag, each line ending in "\n".
#pragma once

#include "mirelund/color.h"
#include "mirelund/path/compound.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::svg {

struct SvgPath {
    mirelund::path::compound::CompoundPath path;
    mirelund::color::Color color;

    // One line: <path d="..." fill="#RRGGBB" transform="translate(x,y)"/> and a newline. The
    // translate is always written in shortest form, whatever the precision.
    std::string to_svg_string(std::optional<std::uint32_t> precision) const;
    void append_svg(std::string &out, std::optional<std::uint32_t> precision) const;

    friend bool operator==(const SvgPath &, const SvgPath &) = default;
};

struct SvgFile {
    std::vector<SvgPath> paths;
    // Decimals of the numbers in the path data; absent = shortest exact text.
    std::optional<std::uint32_t> path_precision;
    std::size_t width = 0;
    std::size_t height = 0;

    // The whole document. Throws what the path text throws (std::logic_error for a malformed
    // outline, std::out_of_range for a precision that cannot be written).
    std::string to_string() const;

    // The document in pieces: the header (declaration, comment, svg start tag), one line per
    // path (`SvgPath::append_svg`), then the footer.
    std::string header() const;
    static constexpr const char *footer = "</svg>\n";
};

} // namespace ombrel::svg
