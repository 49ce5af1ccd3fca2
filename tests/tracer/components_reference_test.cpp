// The labelling against a literal pixel-by-pixel reading of its rules, on images with many
// components, merges of every kind and size ties: same components, same order, same pixel order.
#include "mirelund/clusters.h"
#include "mirelund/run_labelling.h"
#include "mirelund/shape/operations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using mirelund::clusters::Cluster;
using mirelund::clusters::Clusters;
using mirelund::image::format::BinaryImage;

// One label per pixel; where up and left differ, every point of the smaller cluster (left on a
// tie) is relabelled and appended to the other; an emptied newest slot is taken again.
Clusters reference_clusters(const BinaryImage &image)
{
    const std::size_t width = image.width;
    std::vector<std::size_t> label(width * image.height, 0);
    std::vector<Cluster> clusters;
    std::size_t next = 0;
    for (std::size_t y = 0; y < image.height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (!image.get_pixel(x, y))
                continue;
            const bool up_set = y > 0 && image.get_pixel(x, y - 1);
            const bool left_set = x > 0 && image.get_pixel(x - 1, y);
            const std::size_t up = up_set ? label[(y - 1) * width + x] : 0;
            const std::size_t left = left_set ? label[y * width + x - 1] : 0;
            std::size_t own;
            if (up_set && left_set && up != left) {
                const bool left_into_up = clusters[left].points.size() <= clusters[up].points.size();
                const std::size_t from = left_into_up ? left : up;
                own = left_into_up ? up : left;
                for (const auto &p : clusters[from].points) {
                    label[static_cast<std::size_t>(p.y) * width + static_cast<std::size_t>(p.x)] = own;
                    clusters[own].points.push_back(p);
                }
                clusters[own].rect.merge(clusters[from].rect);
                clusters[from] = Cluster{};
                if (left_into_up && next != 0 && left == next - 1 && clusters.size() == next)
                    next = left;
            } else if (up_set) {
                own = up;
            } else if (left_set) {
                own = left;
            } else {
                if (next < clusters.size())
                    clusters[next] = Cluster{};
                else
                    clusters.emplace_back();
                own = next++;
            }
            label[y * width + x] = own;
            clusters[own].points.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
            clusters[own].rect.add_x_y(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        }
    }
    Clusters result;
    for (Cluster &c : clusters)
        if (!c.points.empty())
            result.push_back(std::move(c));
    return result;
}

void expect_same(const Clusters &actual, const Clusters &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].rect, expected[i].rect) << "component " << i;
        ASSERT_EQ(actual[i].points, expected[i].points) << "component " << i;
    }
}

BinaryImage random_image(std::size_t width, std::size_t height, double density, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution ink(density);
    auto image = BinaryImage::new_w_h(width, height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            image.set_pixel(x, y, ink(random));
    return image;
}

TEST(ComponentsReference, RandomImagesMatchPixelByPixelLabelling)
{
    // Widths around the 32-bit word size, so that rows start at every bit position; densities
    // from scattered specks to a near-solid page with holes.
    struct Case {
        std::size_t width, height;
        double density;
    };
    const Case cases[] = {{1, 1, 0.5},   {1, 40, 0.6},  {40, 1, 0.6},  {31, 17, 0.45},   {32, 32, 0.55},
                          {33, 29, 0.6}, {65, 40, 0.3}, {97, 61, 0.5}, {200, 150, 0.58}, {257, 130, 0.8}};
    std::uint32_t seed = 1;
    for (const Case &c : cases) {
        for (int repeat = 0; repeat < 4; ++repeat, ++seed) {
            SCOPED_TRACE(testing::Message()
                         << c.width << " x " << c.height << " density " << c.density << " seed " << seed);
            const BinaryImage image = random_image(c.width, c.height, c.density, seed);
            expect_same(mirelund::clusters::to_clusters(image), reference_clusters(image));
            // The background's components, as the hole search labels them, without inverting.
            const mirelund::clusters::RunLabelling background(image, false);
            Clusters clear;
            for (const auto &label : background.labels())
                if (label.size != 0)
                    clear.push_back(Cluster{background.points(label), label.rect});
            expect_same(clear, reference_clusters(mirelund::shape::operations::negative(image)));
        }
    }
}

TEST(ComponentsReference, CombsAndStaircasesMergeLikePixelByPixelLabelling)
{
    // Teeth of equal height joined by a bottom bar, and staircases leaning both ways: size ties,
    // runs meeting several runs above, and components joining under a long run.
    auto comb = BinaryImage::new_w_h(61, 12);
    for (std::size_t x = 0; x < 61; x += 2)
        for (std::size_t y = 0; y < 10; ++y)
            comb.set_pixel(x, y, true);
    for (std::size_t x = 0; x < 61; ++x)
        comb.set_pixel(x, 11 - (x % 3 == 0), true);
    auto stairs = BinaryImage::new_w_h(48, 48);
    for (std::size_t i = 0; i < 48; ++i)
        for (std::size_t j = 0; j < 4 && i + j < 48; ++j) {
            stairs.set_pixel(i + j, i, true);
            stairs.set_pixel(47 - i, (i + j * 11) % 48, true);
        }
    for (const BinaryImage *image : {&comb, &stairs}) {
        expect_same(mirelund::clusters::to_clusters(*image), reference_clusters(*image));
        const BinaryImage background = mirelund::shape::operations::negative(*image);
        expect_same(mirelund::clusters::to_clusters(background), reference_clusters(background));
    }
}

TEST(ComponentsReference, CompoundPathsOfLargeEnoughComponentsInLabelOrder)
{
    // Rings with holes and islands among specks: every curve mode, specks dropped below the
    // threshold, the survivors traced as each cluster of the labelling would be.
    const BinaryImage image = random_image(120, 90, 0.57, 4);
    for (const auto mode : {mirelund::path::CurveMode::Pixel, mirelund::path::CurveMode::Polygon,
                            mirelund::path::CurveMode::Spline})
        for (const std::uint64_t min_pixels : {0u, 1u, 5u}) {
            std::vector<mirelund::path::compound::CompoundPath> expected;
            for (const Cluster &c : reference_clusters(image))
                if (c.points.size() >= min_pixels)
                    expected.push_back(c.to_compound_path(mode, 10, 1.0, 4.0, 0.8));
            ASSERT_GT(expected.size(), 10u);
            EXPECT_EQ(mirelund::clusters::to_compound_paths(image, min_pixels, mode, 10, 1.0, 4.0, 0.8),
                      expected);
        }
}

} // namespace
