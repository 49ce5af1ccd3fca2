#include "mirelund/color_clusters/layer_canvas.h"

#include <algorithm>
#include <bit>

namespace mirelund::color_clusters::cluster {

namespace {

// The 32 bits starting at bit `at`; the word after the one holding `at` must exist.
std::uint32_t read_bits(const std::vector<std::uint32_t> &words, std::size_t at)
{
    const std::size_t word = at >> 5;
    const std::uint64_t pair = words[word] | std::uint64_t{words[word + 1]} << 32;
    return static_cast<std::uint32_t>(pair >> (at & 31));
}

// ORs `count` bits starting at bit `from` of `source` into `target` at bit `to`. The target must
// hold every bit written, and no word past them is touched.
void or_bits(const std::vector<std::uint32_t> &source, std::size_t from, std::vector<std::uint32_t> &target,
             std::size_t to, std::size_t count)
{
    while (count > 0) {
        const std::size_t take = std::min<std::size_t>(count, 32);
        std::uint32_t bits = read_bits(source, from);
        if (take < 32)
            bits &= (1u << take) - 1;
        const std::size_t word = to >> 5;
        const unsigned shift = to & 31;
        target[word] |= bits << shift;
        if (shift != 0 && (bits >> (32 - shift)) != 0)
            target[word + 1] |= bits >> (32 - shift);
        from += take;
        to += take;
        count -= take;
    }
}

} // namespace

LayerCanvas::LayerCanvas(std::uint32_t width, std::uint32_t height)
    : width_(width), canvas_((std::size_t{width} * height + 31) / 32 + 1),
      columns_((std::size_t{width} + 31) / 32 + 1)
{
}

image::format::BinaryImage LayerCanvas::cut(const Cluster &cluster,
                                            const std::vector<std::uint32_t> &pixel_links, Rect &rect)
{
    rect = {};
    if (cluster.indices.count == 0)
        return image::format::BinaryImage::new_w_h(0, 0);
    std::uint32_t lowest = cluster.indices.head;
    std::uint32_t highest = lowest;
    cluster.indices.for_each(pixel_links, [&](std::uint32_t index) {
        canvas_[index >> 5] |= 1u << (index & 31);
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    });
    const std::size_t top = lowest / width_;
    const std::size_t bottom = highest / width_;

    // The columns from the union of the rows where that is cheaper than a second walk of the
    // chain (a large layer), otherwise from that walk.
    std::size_t left = width_;
    std::size_t right = 0;
    const std::size_t words_per_row = (width_ + 31) / 32;
    if ((bottom - top + 1) * words_per_row <= cluster.indices.count) {
        std::fill(columns_.begin(), columns_.end(), 0u);
        for (std::size_t y = top; y <= bottom; ++y)
            or_bits(canvas_, y * width_, columns_, 0, width_);
        std::size_t first_word = 0;
        while (columns_[first_word] == 0)
            ++first_word;
        std::size_t last_word = columns_.size() - 1;
        while (columns_[last_word] == 0)
            --last_word;
        left = first_word * 32 + static_cast<std::size_t>(std::countr_zero(columns_[first_word]));
        right = last_word * 32 + 31 - static_cast<std::size_t>(std::countl_zero(columns_[last_word]));
    } else {
        cluster.indices.for_each(pixel_links, [&](std::uint32_t index) {
            const std::size_t x = index % width_;
            left = std::min(left, x);
            right = std::max(right, x);
        });
    }

    const std::size_t image_width = right - left + 1;
    const std::size_t image_height = bottom - top + 1;
    std::vector<std::uint32_t> words((image_width * image_height + 31) / 32);
    for (std::size_t y = top; y <= bottom; ++y)
        or_bits(canvas_, y * width_ + left, words, (y - top) * image_width, image_width);
    auto image = image::format::BinaryImage::new_w_h(image_width, image_height);
    for (std::size_t w = 0; w < words.size(); ++w)
        image.pixels.set_word_unchecked(w, words[w]);

    // Only this layer's rectangle holds set bits.
    for (std::size_t y = top; y <= bottom; ++y) {
        const std::size_t begin = y * width_ + left;
        std::fill(canvas_.begin() + static_cast<std::ptrdiff_t>(begin / 32),
                  canvas_.begin() + static_cast<std::ptrdiff_t>((begin + image_width - 1) / 32 + 1), 0u);
    }
    rect = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(right + 1), static_cast<std::int32_t>(bottom + 1)};
    return image;
}

} // namespace mirelund::color_clusters::cluster
