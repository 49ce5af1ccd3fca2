/*
 * Defines BitVector's out-of-line members. Checked access wraps the unchecked accessors with a
 * length test, and the whole-word operations keep the last word's padding bits clear.
 */
#include "mirelund/bit_vector.h"

#include <stdexcept>

namespace mirelund {

// Rounds the word count up and starts every bit clear, e.g. length 40 gives 1 + 1 = 2 words.
BitVector::BitVector(std::size_t length) : length_(length), words_(length / 32 + (length % 32 != 0), 0u) {}

bool BitVector::get(std::size_t index) const
{
    if (index >= length_)
        throw std::out_of_range("bit index out of range");
    return get_unchecked(index);
}

void BitVector::set(std::size_t index, bool value)
{
    if (index >= length_)
        throw std::out_of_range("bit index out of range");
    set_unchecked(index, value);
}

void BitVector::set_range_unchecked(std::size_t begin, std::size_t end)
{
    if (begin >= end)
        return;
    const std::size_t first = begin >> 5;
    const std::size_t last = (end - 1) >> 5;
    const std::uint32_t head = ~0u << (begin & 31);
    // Keeps bits up to end - 1 of the last word, e.g. end 40: (39 & 31) = 7, so ~0u >> 24 = 0xFF.
    const std::uint32_t tail = ~0u >> (31 - ((end - 1) & 31));
    if (first == last) {
        words_[first] |= head & tail;
        return;
    }
    words_[first] |= head;
    for (std::size_t word = first + 1; word < last; ++word)
        words_[word] = ~0u;
    words_[last] |= tail;
}

void BitVector::flip_all()
{
    for (std::uint32_t &word : words_)
        word = ~word;
    if (length_ % 32 != 0)
        words_.back() &= (1u << (length_ % 32)) - 1u;
}

} // namespace mirelund
