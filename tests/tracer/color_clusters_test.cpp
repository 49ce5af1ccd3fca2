#include "mirelund/color_clusters/builder_impl.h"
#include "mirelund/color_clusters/runner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using mirelund::color::Color;
using mirelund::color_clusters::builder::BuilderImpl;
using mirelund::color_clusters::builder::NeighbourPair;
using mirelund::color_clusters::container::ClustersView;
using mirelund::color_clusters::runner::Runner;
using mirelund::color_clusters::runner::RunnerConfig;
using mirelund::image::format::ColorImage;

const Color grey{100, 100, 100, 255};

ColorImage paint(const std::vector<std::string> &rows, const std::map<char, Color> &palette)
{
    auto image = ColorImage::new_w_h(rows.front().size(), rows.size());
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            image.set_pixel(x, y, palette.at(rows[y][x]));
    return image;
}

RunnerConfig settings(ColorImage image, std::size_t min_area)
{
    RunnerConfig config;
    config.max_area = image.width * image.height;
    config.image = std::move(image);
    config.min_area = min_area;
    return config;
}

ClustersView run(RunnerConfig config)
{
    auto result = Runner::run(std::move(config));
    EXPECT_TRUE(std::holds_alternative<ClustersView>(result));
    return std::get<ClustersView>(std::move(result));
}

BuilderImpl builder_for(RunnerConfig config)
{
    return BuilderImpl(
        std::get<mirelund::color_clusters::builder::Builder>(Runner::builder(std::move(config))));
}

std::vector<std::uint32_t> areas_of_output(const ClustersView &view)
{
    std::vector<std::uint32_t> areas;
    for (const std::uint32_t n : view.clusters_output)
        areas.push_back(static_cast<std::uint32_t>(view.clusters[n].area()));
    return areas;
}

TEST(ColorClusters, OneColorEndsAsOneLayer)
{
    BuilderImpl impl = builder_for(settings(paint({"aaaa", "aaaa", "aaaa"}, {{'a', grey}}), 0));
    // Small batches: the division of the work must not change the result.
    impl.batch_size = 5;
    while (impl.stage == 1)
        impl.tick();
    // The first pixel is never the up-and-left pair of a merge: it stays alone.
    std::vector<std::vector<std::uint32_t>> live;
    for (const auto &c : impl.clusters)
        if (c.area() > 0)
            live.push_back(c.indices.to_vector(impl.pixel_links));
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], std::vector<std::uint32_t>{0});
    EXPECT_EQ(live[1].size(), 11u);

    while (!impl.tick()) {
    }
    const ClustersView view = impl.result();
    ASSERT_EQ(view.clusters_output.size(), 1u);
    const auto &only = view.clusters[view.clusters_output[0]];
    EXPECT_EQ(only.area(), 12u);
    EXPECT_EQ(residue_sum(only, view.kept_sums).average(), grey);
    EXPECT_EQ(bounds(only, view.pixel_links, view.width), (mirelund::Rect{0, 0, 4, 3}));
}

TEST(ColorClusters, ColorSumsCarryPastThirtyTwoBits)
{
    mirelund::color_clusters::cluster::ColorSum sum;
    sum.add(Color{255, 1, 0, 255});
    sum.channels.low[0] = 0xFFFFFFFFu; // as if 2^24 + 1 white pixels had been added
    sum.count = (1u << 24) + 1;
    mirelund::color_clusters::cluster::ColorSum more;
    more.add(Color{1, 2, 3, 0});
    sum.add(more);
    EXPECT_EQ(sum.channels.channel(0), std::uint64_t{1} << 32);
    EXPECT_EQ(sum.channels.channel(1), 3u);
    EXPECT_EQ(sum.count, (1u << 24) + 2);
    // 2^32 / (2^24 + 2) is 255.99...
    EXPECT_EQ(sum.average(), (Color{255, 0, 0, 255}));
}

TEST(ColorClusters, KeepTestBounds)
{
    const std::vector<std::string> square = {"......", ".sss..", ".sss..", ".sss..", "......", "......"};
    const std::vector<std::string> line = {"......", ".s....", ".s....", ".s....", ".s....", ".s...."};
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        Color colour;
        std::size_t min_area;
        std::vector<std::uint32_t> output_areas;
    };
    const Case cases[] = {
        // The difference must exceed 16.
        {"difference 16", square, {116, 100, 100, 255}, 0, {36}},
        {"difference 17", square, {117, 100, 100, 255}, 0, {9, 36}},
        // The area must exceed the minimum ...
        {"area equals the minimum", square, {200, 20, 20, 255}, 9, {36}},
        {"area above the minimum", square, {200, 20, 20, 255}, 8, {9, 36}},
        // ... and the outline (9 pixels, 8 of them on the boundary) unless the minimum is 0.
        {"line as long as its outline", line, {200, 20, 20, 255}, 1, {36}},
        // Without a minimum nothing is too thin: the line is kept, and so is the strip left of
        // it, whose sum (unlike its fill) holds the line's pixels it took in.
        {"line without a minimum", line, {200, 20, 20, 255}, 0, {5, 12, 36}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ClustersView view = run(settings(paint(c.rows, {{'.', grey}, {'s', c.colour}}), c.min_area));
        EXPECT_EQ(areas_of_output(view), c.output_areas);
    }
}

TEST(ColorClusters, ResidueAndHoles)
{
    // A red frame around a blue dot on grey: the dot (one neighbour) is a hole of the frame, and
    // the frame's fill leaves out the dot, the grey's fill leaves out both.
    const ClustersView view =
        run(settings(paint({".........", ".........", "..rrrrr..", "..rrrrr..", "..rrbrr..", "..rrrrr..",
                            "..rrrrr..", ".........", "........."},
                           {{'.', grey}, {'r', {200, 0, 0, 255}}, {'b', {0, 0, 200, 255}}}),
                     0));
    ASSERT_EQ(areas_of_output(view), (std::vector<std::uint32_t>{1, 25, 81}));
    const auto &dot = view.clusters[view.clusters_output[0]];
    const auto &frame = view.clusters[view.clusters_output[1]];
    const auto &background = view.clusters[view.clusters_output[2]];
    EXPECT_EQ(residue_sum(dot, view.kept_sums).average(), (Color{0, 0, 200, 255}));
    EXPECT_EQ(residue_sum(frame, view.kept_sums).average(), (Color{200, 0, 0, 255}));
    EXPECT_EQ(residue_sum(background, view.kept_sums).average(), grey);
    EXPECT_EQ(frame.holes.to_vector(view.hole_links), std::vector<std::uint32_t>{view.clusters_output[0]});
    // Kept layers keep their own pixels; their pixels carry the parent's number.
    EXPECT_EQ(dot.indices.to_vector(view.pixel_links), std::vector<std::uint32_t>{4 * 9 + 4});
    EXPECT_EQ(view.cluster_indices[4 * 9 + 4], view.clusters_output[2]);

    const auto with_hole = to_image_with_hole(frame, view, true);
    const auto without = to_image_with_hole(frame, view, false);
    EXPECT_EQ(with_hole.width, 5u);
    EXPECT_FALSE(with_hole.get_pixel(2, 2));
    EXPECT_TRUE(without.get_pixel(2, 2));
}

TEST(ColorClusters, KeyPixelsSeparateShapes)
{
    const Color key{255, 0, 0, 255};
    RunnerConfig config = settings(paint({"gg---bb", "gg---bb", "gg---bb"},
                                         {{'g', {0, 150, 0, 255}}, {'-', key}, {'b', {0, 0, 150, 255}}}),
                                   0);
    config.key_color = key;
    const ClustersView view = run(std::move(config));
    // Both shapes end without neighbours and are output when their area comes.
    EXPECT_EQ(areas_of_output(view), (std::vector<std::uint32_t>{6, 6}));
    for (std::uint32_t x = 2; x < 5; ++x)
        EXPECT_EQ(view.cluster_indices[x], 0u);
    EXPECT_EQ(view.clusters[0].area(), 0u);
}

TEST(ColorClusters, PixelsSimilarToTheKeyJoinClusterZero)
{
    // Pixels close to the key colour next to key pixels join the key pixels' number 0; that
    // cluster's outline is its own four pixels (all on the boundary), not the key pixels around
    // them, so with a minimum area it is too thin to keep and merges into the blue.
    const Color key{255, 0, 0, 255};
    RunnerConfig config = settings(paint({"------", "-nn---", "-nn---", "bbbbbb", "bbbbbb"},
                                         {{'-', key}, {'n', {250, 0, 0, 255}}, {'b', {0, 0, 200, 255}}}),
                                   1);
    config.key_color = key;
    const ClustersView view = run(std::move(config));
    EXPECT_EQ(areas_of_output(view), std::vector<std::uint32_t>{16});
    EXPECT_EQ(view.cluster_indices[1 * 6 + 1], view.clusters_output[0]);
    EXPECT_EQ(view.cluster_indices[0], 0u);
}

TEST(ColorClusters, LayerInPiecesIsTracedPieceByPiece)
{
    // The key pixel at (1, 1) merges its left and upper neighbours without joining them: one
    // cluster in two pieces touching at a corner, each traced in image coordinates.
    const Color key{255, 0, 0, 255};
    RunnerConfig config = settings(paint({"-n", "n-"}, {{'-', key}, {'n', {250, 0, 0, 255}}}), 0);
    config.key_color = key;
    const ClustersView view = run(std::move(config));
    ASSERT_EQ(areas_of_output(view), std::vector<std::uint32_t>{2});
    using mirelund::path::paths::PathI32;
    const auto compound = view.clusters[view.clusters_output[0]].to_compound_path(
        view, false, mirelund::path::CurveMode::Pixel, 10, 1.0, 4.0, 1.0);
    ASSERT_EQ(compound.paths.size(), 2u);
    EXPECT_EQ(std::get<PathI32>(compound.paths[0]), (PathI32{{{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}}));
    EXPECT_EQ(std::get<PathI32>(compound.paths[1]), (PathI32{{{0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}}));
}

TEST(ColorClusters, TiedNeighboursGoToTheSmallerNumber)
{
    // The middle stripe differs by 40 from either side; it joins the side with the smaller
    // cluster number, whichever side that is.
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        const Color a{100, 100, 100, 255}, m{140, 100, 100, 255}, c{180, 100, 100, 255};
        BuilderImpl impl =
            builder_for(settings(paint({"aaammccc", "aaammccc", "aaammccc", "aaammccc"},
                                       {{'a', mirrored ? c : a}, {'m', m}, {'c', mirrored ? a : c}}),
                                 64));
        while (impl.stage == 1)
            impl.tick();
        const std::uint32_t left = impl.cluster_indices[8 + 1];
        const std::uint32_t right = impl.cluster_indices[8 + 6];
        while (!impl.tick()) {
        }
        EXPECT_EQ(impl.cluster_indices[8 + 4], std::min(left, right));
    }
}

TEST(ColorClusters, NeighbourOrderKey)
{
    // 3 + 65,535 x 6 is below 70,000 + 65,535 x 5: the larger difference comes first.
    std::vector<NeighbourPair> pairs{{3, 6}, {70000, 5}};
    sort_neighbour_pairs(pairs);
    EXPECT_EQ(pairs.front(), (NeighbourPair{3, 6}));
    // Equal keys keep the ascending number order.
    pairs = {{1, 2}, {65536, 1}};
    sort_neighbour_pairs(pairs);
    EXPECT_EQ(pairs.front(), (NeighbourPair{1, 2}));
    pairs = {{5, 2}, {9, 1}};
    sort_neighbour_pairs(pairs);
    EXPECT_EQ(pairs.front(), (NeighbourPair{9, 1}));
}

TEST(ColorClusters, SameColorShiftAndRefusedPrecision)
{
    mirelund::color_clusters::builder::SameColorTest same{2, 1};
    EXPECT_TRUE(same({255, 0, 0, 0}, {248, 7, 0, 255})); // 63 vs 62, 0 vs 1: alpha ignored
    EXPECT_FALSE(same({255, 0, 0, 0}, {247, 0, 0, 0}));  // 63 vs 61
    // A negative shift (precision above 8) is taken modulo 8.
    mirelund::color_clusters::builder::SameColorTest wrapped{-1, 0};
    EXPECT_TRUE(same({0, 0, 0, 0}, {3, 3, 3, 3}));
    EXPECT_TRUE(wrapped({0, 0, 0, 0}, {127, 127, 127, 0}));
    EXPECT_FALSE(wrapped({0, 0, 0, 0}, {128, 0, 0, 0}));

    RunnerConfig config = settings(paint({"a"}, {{'a', grey}}), 0);
    config.is_same_color_a = 8;
    EXPECT_TRUE(std::holds_alternative<std::string>(Runner::run(std::move(config))));
}

} // namespace
