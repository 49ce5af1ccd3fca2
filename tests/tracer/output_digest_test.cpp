// The engine's exact output on a few hundred random images of each kind, in every curve mode,
// pinned by one digest per kind and mode. The digests were recorded from the engine before its
// stages were rewritten for speed and memory: any rewrite must leave every document byte for
// byte as it was, and a deliberate change of output records new digests here.
#include "trace_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using tracer_test::TraceParams;

struct Digest {
    std::uint64_t value = 1469598103934665603ull; // FNV-1a, 64 bits
    void add(const std::string &text)
    {
        for (const unsigned char c : text)
            value = (value ^ c) * 1099511628211ull;
        value = (value ^ 0xff) * 1099511628211ull; // documents never run together
    }
};

struct Image {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// Discs, bars and specks over a background, in a handful of colours with a little per-pixel
// noise; with `binary`, black ink on white with a random density of flipped pixels.
Image random_image(std::mt19937 &random, bool binary)
{
    Image image;
    image.width = 1 + random() % 64;
    image.height = 1 + random() % 64;
    const std::size_t w = image.width, h = image.height;
    std::vector<int> index(w * h, 0);
    const int shapes = static_cast<int>(random() % 8);
    for (int s = 0; s < shapes; ++s) {
        const double cx = random() % w, cy = random() % h, r = 1 + random() % 24;
        const int colour = 1 + static_cast<int>(random() % 5);
        const bool bar = random() % 3 == 0;
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                const double dx = x - cx, dy = y - cy;
                if (bar ? (dx * dx < r && dy * dy < 4 * r * r) : dx * dx + dy * dy < r * r)
                    index[y * w + x] = colour;
            }
    }
    const unsigned flip = random() % 4 == 0 ? random() % 30 : 0; // percent of speckled pixels
    const unsigned jitter = binary ? 0 : random() % 3 * 6;       // per-channel noise
    std::uint8_t palette[6][4];
    for (auto &colour : palette)
        for (int c = 0; c < 4; ++c)
            colour[c] = c == 3 ? 255 : static_cast<std::uint8_t>(random());
    const bool transparent_rows = !binary && random() % 6 == 0;
    for (std::size_t i = 0; i < w * h; ++i) {
        int k = index[i];
        if (random() % 100 < flip)
            k = static_cast<int>(random() % 6);
        std::uint8_t px[4];
        for (int c = 0; c < 4; ++c)
            px[c] = binary ? (c == 3 ? 255 : (k != 0 ? 0 : 255)) : palette[k][c];
        for (int c = 0; c < 3 && jitter != 0; ++c)
            px[c] = static_cast<std::uint8_t>(std::min<unsigned>(255, px[c] + random() % (jitter + 1)));
        if (transparent_rows && (i / w) % 5 == 0)
            px[3] = 0;
        image.rgba.insert(image.rgba.end(), px, px + 4);
    }
    return image;
}

TraceParams random_params(std::mt19937 &random, std::uint8_t mode, bool binary)
{
    TraceParams p;
    p.filter_speckle = random() % 4;
    p.color_precision = 3 + static_cast<std::int32_t>(random() % 6);
    p.corner_threshold = 30 + static_cast<std::int32_t>(random() % 120);
    p.splice_threshold = 20 + static_cast<std::int32_t>(random() % 100);
    p.path_precision = random() % 4;
    p.segment_length = 2.0 + random() % 9;
    p.mode = mode;
    p.binary = binary;
    return p;
}

std::uint64_t digest_of(bool binary, std::uint8_t mode, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Digest digest;
    for (int round = 0; round < 300; ++round) {
        const Image image = random_image(random, binary);
        const auto outcome = tracer_test::trace(image.rgba.data(), image.width, image.height,
                                                random_params(random, mode, binary));
        digest.add(outcome.svg.value_or("error: " + outcome.error.value_or("")));
    }
    return digest.value;
}

TEST(OutputDigest, EveryDocumentIsAsRecorded)
{
    struct Case {
        bool binary;
        std::uint8_t mode; // 1 polygon, 2 pixel, 0 spline
        std::uint64_t recorded;
    };
    const Case cases[] = {
        {true, 1, 0xf8d085c4cecf50f2ull},  {true, 2, 0xebcdc3097f85af23ull},
        {true, 0, 0x0f1b8a07664c8681ull},  {false, 1, 0xd5f10d51de0814f9ull},
        {false, 2, 0x2a456088c204c053ull}, {false, 0, 0x78eff4c688d68161ull},
    };
    for (const Case &c : cases) {
        const std::uint64_t digest = digest_of(c.binary, c.mode, 1000u * c.binary + c.mode);
        char text[19];
        std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(digest));
        EXPECT_EQ(digest, c.recorded)
            << (c.binary ? "binary" : "colour") << " mode " << int(c.mode) << ": digest " << text;
    }
}

} // namespace
