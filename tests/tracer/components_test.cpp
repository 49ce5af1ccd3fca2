/*
 * Checks how a binary image is split into edge-connected clusters and how cluster outlines become
 * paths. `binary_image` turns rows of '#' (ink) and '.' into an image. Labels are handed out in
 * row-major scan order. When a pixel touches two clusters, the smaller cluster's points are
 * appended to the larger one's. Outlines use pixel-corner coordinates, so a w × h image spans 0..w
 * and 0..h.
 */
#include "mirelund/clusters.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

using mirelund::Rect;
using mirelund::clusters::Cluster;
using mirelund::clusters::Clusters;
using mirelund::clusters::CurveMode;
using mirelund::clusters::to_clusters;
using mirelund::path::paths::PathI32;
using mirelund::point::PointI32;
using tracer_test::binary_image;

using Points = std::vector<PointI32>;

TEST(Rect, AddAndMerge)
{
    // A default Rect is empty. Adding (3,4) gives the one-pixel box {3,4,4,5}, so right and bottom
    // are exclusive (x+1, y+1). Adding (1,6) then lowers left to 1 and raises bottom to 7.
    Rect r;
    EXPECT_TRUE(r.is_empty());
    r.add_x_y(3, 4);
    EXPECT_EQ(r, (Rect{3, 4, 4, 5}));
    r.add_x_y(1, 6);
    EXPECT_EQ(r, (Rect{1, 4, 4, 7}));
    // Merging into an empty Rect copies the other one, and merging an empty Rect changes nothing.
    Rect other;
    other.merge(r);
    EXPECT_EQ(other, r);
    r.merge(Rect{});
    EXPECT_EQ(r, (Rect{1, 4, 4, 7}));
    // merge keeps the smaller left/top and the larger right/bottom: {1,4,4,7} with {5,0,6,2} gives
    // {1,0,6,7}.
    r.merge(Rect{5, 0, 6, 2});
    EXPECT_EQ(r, (Rect{1, 0, 6, 7}));
}

TEST(Components, EmptyAndFullImages)
{
    // An image with no ink has no clusters. A full 3 × 2 image is one cluster whose rect is the
    // whole image and which holds all six pixels.
    EXPECT_TRUE(to_clusters(binary_image({"...", "..."})).empty());
    const Clusters full = to_clusters(binary_image({"###", "###"}));
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(full[0].points.size(), 6u);
}

TEST(Components, DiagonalContactNeverJoins)
{
    // Pixels touching only at corners stay apart, giving five one-pixel clusters. The centre is
    // third because (0,0), (2,0) and (1,1) are labelled in that order.
    const Clusters clusters = to_clusters(binary_image({"#.#", ".#.", "#.#"}));
    ASSERT_EQ(clusters.size(), 5u);
    for (const Cluster &c : clusters)
        EXPECT_EQ(c.points.size(), 1u);
    EXPECT_EQ(clusters[2].points, (Points{{1, 1}}));
}

TEST(Components, UShapeMergesWhenTheBottomJoinsTheArms)
{
    // The arms are two clusters until (2,2) touches both: the left one (four pixels by then) is
    // larger than the right one (two), so the right arm's points are appended to the left's.
    const Clusters clusters = to_clusters(binary_image({"#.#", "#.#", "###"}));
    ASSERT_EQ(clusters.size(), 1u);
    // The joining pixel (2,2) comes last: it is added after the two arms have merged.
    EXPECT_EQ(clusters[0].points, (Points{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(clusters[0].rect, (Rect{0, 0, 3, 3}));
}

TEST(Components, OnATieTheLeftClusterJoinsTheUpperOne)
{
    // At (2,1) the left cluster {(0,1),(1,1)} and the upper one {(2,0),(3,0)} have two points
    // each: the left one is appended to the upper one.
    const Clusters clusters = to_clusters(binary_image({"..##", "###."}));
    ASSERT_EQ(clusters.size(), 1u);
    // The joining pixel (2,1) again follows the merged points.
    EXPECT_EQ(clusters[0].points, (Points{{2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST(Components, OrderFollowsTheLabelOfTheLargerCluster)
{
    // Labels: (3,0) -> 0, (5,0) -> 1, row 1 starts 2. At (3,1) label 0 (one pixel) joins label 2
    // (three pixels), so the joined shape is listed after the lone pixel (5,0).
    const Clusters clusters = to_clusters(binary_image({"...#.#", "####.."}));
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].points, (Points{{5, 0}}));
    // After the merge, (3,1) itself is appended last, behind the appended (3,0).
    EXPECT_EQ(clusters[1].points, (Points{{0, 1}, {1, 1}, {2, 1}, {3, 0}, {3, 1}}));
    EXPECT_EQ(clusters[1].rect, (Rect{0, 0, 4, 2}));
}

// The element must hold a PathI32, otherwise std::get throws std::bad_variant_access.
Points outline_points(const mirelund::path::compound::CompoundPathElement &element)
{
    return std::get<PathI32>(element).path;
}

TEST(ShapeOutlines, RingHasClockwiseOutlineAndAnticlockwiseHole)
{
    const auto image = binary_image({"####", "#..#", "####"});
    // The outer boundary runs clockwise with y pointing down, starting at the top-left corner. The
    // hole runs the other way. Each path repeats its first point to close.
    const auto paths = Cluster::image_to_paths(image, CurveMode::Pixel);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].path, (Points{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}));
    EXPECT_EQ(paths[1].path, (Points{{1, 1}, {1, 2}, {3, 2}, {3, 1}, {1, 1}}));
}

TEST(ShapeOutlines, BackgroundReachingTheBorderIsNoHole)
{
    // The clear gap reaches the right edge, so it becomes a notch in the one outline rather than a
    // second path.
    const auto paths = Cluster::image_to_paths(binary_image({"####", "#...", "####"}), CurveMode::Pixel);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].path,
              (Points{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 2}, {4, 2}, {4, 3}, {0, 3}, {0, 0}}));
}

TEST(ShapeOutlines, DotInsideARingIsAComponentOfItsOwn)
{
    const auto image = binary_image({"#####", "#...#", "#.#.#", "#...#", "#####"});
    // The centre dot has no edge neighbour on the ring, so it forms a second component.
    const Clusters components = to_clusters(image);
    ASSERT_EQ(components.size(), 2u);

    const auto ring = components[0].to_compound_path(CurveMode::Pixel, 10, 1.0, 4.0, 1.0);
    ASSERT_EQ(ring.paths.size(), 2u);
    EXPECT_EQ(outline_points(ring.paths[0]), (Points{{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}));
    // The hole goes around the whole inner region, the dot included.
    EXPECT_EQ(outline_points(ring.paths[1]), (Points{{1, 1}, {1, 4}, {4, 4}, {4, 1}, {1, 1}}));

    const auto dot = components[1].to_compound_path(CurveMode::Polygon, 10, 1.0, 4.0, 1.0);
    ASSERT_EQ(dot.paths.size(), 1u);
    // The single pixel's polygon reduces to the point (2,2), written twice as start and closing
    // point.
    EXPECT_EQ(outline_points(dot.paths[0]), (Points{{2, 2}, {2, 2}}));
}

TEST(ShapeOutlines, OffsetsMoveEveryOutline)
{
    const auto image = binary_image({"###", "#.#", "###"});
    // The offset {10,-5} is added to every point of both the outline and the hole.
    const auto path = Cluster::image_to_compound_path({10, -5}, image, CurveMode::Pixel, 10, 1.0, 4.0, 1.0);
    ASSERT_EQ(path.paths.size(), 2u);
    EXPECT_EQ(outline_points(path.paths[0]), (Points{{10, -5}, {13, -5}, {13, -2}, {10, -2}, {10, -5}}));
    EXPECT_EQ(outline_points(path.paths[1]), (Points{{11, -4}, {11, -3}, {12, -3}, {12, -4}, {11, -4}}));
}

TEST(ShapeOutlines, SplinesShorterThanFourPointsAreLeftOut)
{
    // A single pixel's polygon collapses to one point, whose spline is dropped.
    const auto dot =
        Cluster::image_to_compound_path({3, 3}, binary_image({"#"}), CurveMode::Spline, 10, 1.0, 4.0, 1.0);
    // Neither a single pixel's outline nor its spline survives, so the compound path is empty.
    EXPECT_TRUE(dot.paths.empty());
    const auto block = Cluster::image_to_compound_path({0, 0}, binary_image({"####", "####", "####", "####"}),
                                                       CurveMode::Spline, 10, 1.0, 4.0, 1.0);
    ASSERT_EQ(block.paths.size(), 1u);
    const auto &spline = std::get<mirelund::path::spline::Spline>(block.paths[0]);
    ASSERT_GE(spline.points.size(), 4u);
    // A cubic spline holds a start point plus three points per segment, so its size is 1 + 3n.
    // Equal ends mean it is closed.
    EXPECT_EQ((spline.points.size() - 1) % 3, 0u);
    EXPECT_EQ(spline.points.front(), spline.points.back());
}

} // namespace
