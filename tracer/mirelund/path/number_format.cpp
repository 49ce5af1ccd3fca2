#include "mirelund/path/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace mirelund::point {

namespace {

// std::to_chars in fixed notation without a precision picks the exact digits of large values
// (1e300 would print 301 significant digits); the shortest round-trip digits come from the
// scientific form, which is then laid out positionally.
void append_shortest(std::string &out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) { // nan or inf: nothing positional to lay out
        out.append(text);
        return;
    }
    std::string_view mantissa = text.substr(0, e);
    if (!mantissa.empty() && mantissa.front() == '-') {
        out.push_back('-');
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    const std::string_view exponent_text = text.substr(e + 1);
    const char *first = exponent_text.data();
    if (*first == '+')
        ++first;
    std::from_chars(first, exponent_text.data() + exponent_text.size(), exponent);

    // The value is 0.d1d2d3... * 10^(exponent + 1).
    const long point = static_cast<long>(exponent) + 1;
    const long count = static_cast<long>(digits.size());
    if (point <= 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-point), '0');
        out.append(digits);
    } else if (point >= count) {
        out.append(digits);
        out.append(static_cast<std::size_t>(point - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(point));
    }
}

constexpr std::uint64_t powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

// The same text as the general path below for up to nine decimals and magnitudes below 2^60,
// from integers alone: the value's 53-bit mantissa times 10^precision, shifted by its exponent
// and rounded half to even on the exact remainder, as the general path rounds. The general path
// builds every digit of the exact binary fraction, which dominates the writing of a large
// document. False (nothing written) where it does not apply.
bool append_fixed_exact(std::string &out, double value, std::uint32_t precision)
{
    if (precision >= std::size(powers_of_ten) || !std::isfinite(value))
        return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    if (exponent > 60)
        return false;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    using Wide = unsigned __int128;
    Wide scaled = static_cast<Wide>(mantissa) * powers_of_ten[precision];
    if (shift <= 0) {
        scaled <<= -shift;
    } else if (shift >= 120) {
        if (mantissa != 0)
            return false;
    } else {
        const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        scaled >>= shift;
        if (rest > half || (rest == half && (scaled & 1) != 0))
            ++scaled;
    }
    const auto whole = static_cast<std::uint64_t>(scaled / powers_of_ten[precision]);
    auto part = static_cast<std::uint64_t>(scaled % powers_of_ten[precision]);
    // The sign stays on a value that rounds to zero ("-0"), as in the general path.
    if (std::signbit(value))
        out.push_back('-');
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, whole).ptr);
    if (part != 0) {
        std::size_t digits = precision;
        for (; part % 10 == 0; part /= 10)
            --digits;
        char decimals[16];
        for (std::size_t i = digits; i-- > 0; part /= 10)
            decimals[i] = static_cast<char>('0' + part % 10);
        out.push_back('.');
        out.append(decimals, digits);
    }
    return true;
}

void append_fixed(std::string &out, double value, std::uint32_t precision)
{
    if (append_fixed_exact(out, value, precision))
        return;
    // 309 integer digits at most, a sign and a point.
    const std::size_t capacity = 320 + static_cast<std::size_t>(precision);
    const std::size_t start = out.size();
    out.resize(start + capacity);
    char *first = out.data() + start;
    const auto result =
        std::to_chars(first, first + capacity, value, std::chars_format::fixed, static_cast<int>(precision));
    if (result.ec != std::errc())
        throw std::out_of_range("Formatting argument out of range");
    std::size_t end = static_cast<std::size_t>(result.ptr - out.data());
    const std::string_view written(first, static_cast<std::size_t>(result.ptr - first));
    if (written.find('.') != std::string_view::npos) {
        while (out[end - 1] == '0')
            --end;
        if (out[end - 1] == '.')
            --end;
    }
    out.resize(end);
}

} // namespace

void NumberFormat::append(std::string &out, double value, std::optional<std::uint32_t> precision)
{
    if (!precision) {
        append_shortest(out, value);
        return;
    }
    if (*precision >= max_precision)
        throw std::out_of_range("Formatting argument out of range");
    append_fixed(out, value, *precision);
}

void NumberFormat::append(std::string &out, std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string NumberFormat::format(double value, std::optional<std::uint32_t> precision)
{
    std::string out;
    append(out, value, precision);
    return out;
}

std::string NumberFormat::format(std::int32_t value, std::optional<std::uint32_t>)
{
    std::string out;
    append(out, value);
    return out;
}

} // namespace mirelund::point
