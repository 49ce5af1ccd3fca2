// A fixed-length vector of bits packed into 32-bit words.
// Bit i lives in word i / 32 at position i % 32 (least significant bit first). Bits past the
// length in the last word are kept clear, so whole-word operations never leak into them.
#pragma once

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

    // Inverts every bit of the vector (not the padding of the last word).
    void flip_all();

    friend bool operator==(const BitVector &, const BitVector &) = default;

  private:
    std::size_t length_ = 0;
    std::vector<std::uint32_t> words_;
};

} // namespace mirelund
