// Number text of the SVG path data, independent of any locale.
// Floats without a precision: the shortest digits that read back as the same double, written
// positionally (never with an exponent). With a precision p: exactly p decimals of the exact
// binary value, halfway cases to even, then trailing zeros and a bare "." removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirelund::point {

struct NumberFormat {
    // Precisions of this value or more cannot be written; `format` throws std::out_of_range.
    static constexpr std::uint32_t max_precision = 65536;

    static void append(std::string &out, double value, std::optional<std::uint32_t> precision);
    static void append(std::string &out, std::int32_t value);

    static std::string format(double value, std::optional<std::uint32_t> precision);
    // Integers are always plain decimals: a precision does not apply to them.
    static std::string format(std::int32_t value, std::optional<std::uint32_t> precision = std::nullopt);
};

} // namespace mirelund::point
