// The boundary walk against a literal reading of its rules (four candidates in a fixed order,
// the corners one and two steps back passed over, every edge tested on the image itself), on
// random images in both senses: same corners, or the same error where the rules find none.
#include "mirelund/path/walker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mirelund::image::format::BinaryImage;
using mirelund::point::PointI32;

using Points = std::vector<PointI32>;

bool pixel(const BinaryImage &image, std::int64_t x, std::int64_t y)
{
    return image.get_pixel_safe(x, y);
}

bool boundary_edge(const BinaryImage &image, PointI32 c, int direction)
{
    const std::int64_t x = c.x, y = c.y;
    switch (direction) {
    case 0:
        return pixel(image, x - 1, y - 1) != pixel(image, x, y - 1);
    case 1:
        return pixel(image, x, y - 1) != pixel(image, x, y);
    case 2:
        return pixel(image, x - 1, y) != pixel(image, x, y);
    default:
        return pixel(image, x - 1, y - 1) != pixel(image, x - 1, y);
    }
}

// The corners, or the error text.
std::variant<Points, std::string> reference_walk(const BinaryImage &image, bool clockwise)
{
    const PointI32 steps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int orders[2][4] = {{3, 2, 1, 0}, {0, 1, 2, 3}};
    Points corners;
    PointI32 start{};
    bool found = false;
    for (std::size_t y = 0; y < image.height && !found; ++y)
        for (std::size_t x = 0; x < image.width && !found; ++x)
            if (image.get_pixel(x, y)) {
                start = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
                found = true;
            }
    if (!found)
        return corners;
    PointI32 current = start, previous = start, before_previous = start;
    std::uint32_t count = 0;
    corners.push_back(start);
    for (;;) {
        if (current == start && count != 0)
            return corners;
        int taken = -1;
        for (;;) {
            int direction = -1;
            for (const int candidate : orders[clockwise ? 1 : 0]) {
                const PointI32 target{current.x + steps[candidate].x, current.y + steps[candidate].y};
                if (target == previous || target == before_previous)
                    continue;
                if (boundary_edge(image, current, candidate)) {
                    direction = candidate;
                    break;
                }
            }
            if (direction < 0)
                return std::string("no way to go?");
            if (taken >= 0 && direction != taken) {
                if (count >= 1'000'001)
                    return std::string("stuck");
                corners.push_back(current);
                break;
            }
            before_previous = previous;
            previous = current;
            current = {current.x + steps[direction].x, current.y + steps[direction].y};
            ++count;
            taken = direction;
        }
    }
}

std::variant<Points, std::string> walk(const BinaryImage &image, bool clockwise)
{
    try {
        return mirelund::path::walker::walk_boundary(image, clockwise).path;
    } catch (const std::runtime_error &error) {
        const std::string text = error.what();
        return text.rfind("STUCK", 0) == 0 ? std::string("stuck") : text;
    }
}

// Sets one clear pixel of every 2 x 2 block whose set pixels lie on one diagonal, until none is
// left: the images the tracer walks never hold such a block.
void remove_diagonal_contacts(BinaryImage &image)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t y = 0; y + 1 < image.height; ++y)
            for (std::size_t x = 0; x + 1 < image.width; ++x) {
                const bool a = image.get_pixel(x, y), b = image.get_pixel(x + 1, y);
                const bool c = image.get_pixel(x, y + 1), d = image.get_pixel(x + 1, y + 1);
                if (a == d && b == c && a != b) {
                    image.set_pixel(a ? x + 1 : x, y, true);
                    changed = true;
                }
            }
    }
}

TEST(BoundaryWalkReference, RandomImagesWalkLikeTheLiteralRules)
{
    std::mt19937 random(5);
    for (int i = 0; i < 400; ++i) {
        const std::size_t width = 1 + random() % 40;
        const std::size_t height = 1 + random() % 30;
        std::bernoulli_distribution ink(0.1 + 0.8 * (i % 9) / 8.0);
        auto image = BinaryImage::new_w_h(width, height);
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < width; ++x)
                image.set_pixel(x, y, ink(random));
        remove_diagonal_contacts(image);
        for (const bool clockwise : {true, false})
            ASSERT_EQ(walk(image, clockwise), reference_walk(image, clockwise))
                << "image " << i << (clockwise ? " clockwise" : " anticlockwise");
    }
}

TEST(BoundaryWalkReference, DiagonalContactsEndLikeTheLiteralRules)
{
    // Where two pixels touch only at a corner, that corner has four boundary edges and the
    // candidate order alone decides; these walks run until they are stopped as stuck.
    for (const bool clockwise : {true, false})
        for (const std::vector<std::string> &rows :
             {std::vector<std::string>{"#.", ".#"}, std::vector<std::string>{".#.", "#.#", ".#."}}) {
            auto image = BinaryImage::new_w_h(rows[0].size(), rows.size());
            for (std::size_t y = 0; y < rows.size(); ++y)
                for (std::size_t x = 0; x < rows[0].size(); ++x)
                    image.set_pixel(x, y, rows[y][x] == '#');
            EXPECT_EQ(walk(image, clockwise), reference_walk(image, clockwise));
        }
}

} // namespace
