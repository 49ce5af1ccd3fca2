/*
 * Writes a colour as '#' and six upper-case hex digits, leaving out alpha.
 */
#include "mirelund/color.h"

namespace mirelund::color {

std::string Color::to_hex_string() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(7, '#');
    const std::uint8_t channels[] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        // The high nibble comes first, e.g. r = 0xA5 writes 'A' then '5'.
        text[1 + 2 * i] = digits[channels[i] >> 4];
        text[2 + 2 * i] = digits[channels[i] & 0xF];
    }
    return text;
}

} // namespace mirelund::color
