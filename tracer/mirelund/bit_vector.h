// A fixed-length vector of bits packed into 32-bit words.
// Bit i lives in word i / 32 at position i % 32 (least significant bit first). Bits past the
// length in the last word are kept clear, so whole-word operations never leak into them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelund {

class BitVector {
  public:
    BitVector() = default;
    explicit BitVector(std::size_t length);

    std::size_t size() const { return length_; }
    const std::vector<std::uint32_t> &words() const { return words_; }

    // Checked access: an index past the length throws std::out_of_range.
    bool get(std::size_t index) const;
    void set(std::size_t index, bool value);

    // Unchecked access for loops already bounded by the length.
    bool get_unchecked(std::size_t index) const { return (words_[index >> 5] >> (index & 31)) & 1u; }
    void set_unchecked(std::size_t index, bool value)
    {
        const std::uint32_t mask = 1u << (index & 31);
        if (value)
            words_[index >> 5] |= mask;
        else
            words_[index >> 5] &= ~mask;
    }

    // The first index in [from, end) whose bit equals `value`, or `end` when there is none.
    // Unchecked: `end` must not pass the length.
    std::size_t find_unchecked(std::size_t from, std::size_t end, bool value) const
    {
        // Inverting the words turns a search for a clear bit into one for a set bit; the
        // padding then reads as set, which the clamp to `end` hides.
        const std::uint32_t flip = value ? 0u : ~0u;
        while (from < end) {
            const std::size_t word = from >> 5;
            const std::uint32_t bits = (words_[word] ^ flip) & (~0u << (from & 31));
            if (bits != 0)
                return std::min(end, (word << 5) + static_cast<std::size_t>(std::countr_zero(bits)));
            from = (word + 1) << 5;
        }
        return end;
    }

    // Replaces the 32 bits of word `word` (bits 32 * word onwards). Unchecked; in the last word
    // the bits past the length must be clear.
    void set_word_unchecked(std::size_t word, std::uint32_t bits) { words_[word] = bits; }

    // Sets every bit in [begin, end), a whole word at a time where it can. Unchecked.
    void set_range_unchecked(std::size_t begin, std::size_t end);

    // Inverts every bit of the vector (not the padding of the last word).
    void flip_all();

    friend bool operator==(const BitVector &, const BitVector &) = default;

  private:
    std::size_t length_ = 0;
    std::vector<std::uint32_t> words_;
};

} // namespace mirelund
