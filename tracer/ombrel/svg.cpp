/*
 * Renders the traced document as SVG text. `to_string` writes the header (declaration, generator
 * comment and an svg start tag sized from the file's width and height), then one path line per
 * entry in stored order, then the footer. Each path line carries the path data at the file's
 * precision, the fill as hex and the translate offset.
 */
#include "ombrel/svg.h"

#include "mirelund/path/number_format.h"

#include <charconv>

namespace ombrel::svg {

namespace {

void append_size(std::string &out, std::size_t value)
{
    // A 64-bit size has at most 20 decimal digits, so `to_chars` always fits here and its error
    // code is not checked.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

void SvgPath::append_svg(std::string &out, std::optional<std::uint32_t> precision) const
{
    const auto text = mirelund::path::compound::to_svg_string(path, precision);
    out.append("<path d=\"");
    out.append(text.data);
    out.append("\" fill=\"");
    out.append(color.to_hex_string());
    out.append("\" transform=\"translate(");
    mirelund::point::NumberFormat::append(out, text.translate.x, std::nullopt);
    out.push_back(',');
    mirelund::point::NumberFormat::append(out, text.translate.y, std::nullopt);
    out.append(")\"/>\n");
}

std::string SvgPath::to_svg_string(std::optional<std::uint32_t> precision) const
{
    std::string out;
    append_svg(out, precision);
    return out;
}

std::string SvgFile::to_string() const
{
    std::string out = header();
    // Every entry is written with the file's one `path_precision`; paths carry no precision of
    // their own.
    for (const SvgPath &entry : paths)
        entry.append_svg(out, path_precision);
    out.append(footer);
    return out;
}

std::string SvgFile::header() const
{
    std::string out;
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.append("<!-- Generator: mirelund Ombrel 0.6.5 -->\n");
    out.append("<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    // Width and height are written as bare integers, with no unit, sign or decimals.
    append_size(out, width);
    out.append("\" height=\"");
    append_size(out, height);
    out.append("\">\n");
    return out;
}

} // namespace ombrel::svg
