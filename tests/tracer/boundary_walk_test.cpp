#include "mirelund/path/paths.h"
#include "mirelund/path/simplify.h"
#include "mirelund/path/walker.h"
#include "mirelund/shape/geometry.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mirelund::path::CurveMode;
using mirelund::path::paths::image_to_path;
using mirelund::path::paths::PathI32;
using mirelund::path::simplify::reduce_by_penalty;
using mirelund::path::simplify::remove_staircase;
using mirelund::path::walker::walk_boundary;
using mirelund::point::PointI32;
using tracer_test::binary_image;

using Points = std::vector<PointI32>;

const std::vector<std::string> rounded_block = {".###.", "#####", "#####", ".###."};

TEST(BoundaryWalk, RoundedBlockThroughEveryStage)
{
    const auto image = binary_image(rounded_block);
    const PathI32 walk = walk_boundary(image, true);
    EXPECT_EQ(walk.path, (Points{{1, 0},
                                 {4, 0},
                                 {4, 1},
                                 {5, 1},
                                 {5, 3},
                                 {4, 3},
                                 {4, 4},
                                 {1, 4},
                                 {1, 3},
                                 {0, 3},
                                 {0, 1},
                                 {1, 1},
                                 {1, 0}}));
    const PathI32 stairs = remove_staircase(walk, true);
    EXPECT_EQ(stairs.path, (Points{{1, 0}, {4, 0}, {5, 1}, {5, 3}, {4, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}}));
    EXPECT_EQ(reduce_by_penalty(stairs).path, (Points{{1, 0}, {5, 1}, {4, 4}, {0, 3}, {1, 0}}));
    EXPECT_EQ(image_to_path(image, true, CurveMode::Polygon).path, reduce_by_penalty(stairs).path);
    EXPECT_EQ(image_to_path(image, true, CurveMode::Pixel).path, walk.path);
}

TEST(BoundaryWalk, SinglePixelInBothDirections)
{
    const auto image = binary_image({"#"});
    EXPECT_EQ(walk_boundary(image, true).path, (Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(walk_boundary(image, false).path, (Points{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    // Polygon: the staircase step keeps every corner, the penalty step keeps only the start twice.
    const PathI32 stairs = remove_staircase(walk_boundary(image, true), true);
    EXPECT_EQ(stairs.path.size(), 5u);
    EXPECT_EQ(image_to_path(image, true, CurveMode::Polygon).path, (Points{{0, 0}, {0, 0}}));
}

TEST(BoundaryWalk, StartsAtFirstSetPixelAndReturnsOnlyTurningCorners)
{
    // A 3-wide bar below clear rows: the start is its first pixel, and the corners along the long
    // straight sides are not returned.
    const auto image = binary_image({".......", ".......", "..####.", "..####."});
    EXPECT_EQ(walk_boundary(image, true).path, (Points{{2, 2}, {6, 2}, {6, 4}, {2, 4}, {2, 2}}));
    EXPECT_EQ(walk_boundary(image, false).path, (Points{{2, 2}, {2, 4}, {6, 4}, {6, 2}, {2, 2}}));
    EXPECT_TRUE(walk_boundary(binary_image({"...", "..."}), true).path.empty());
    EXPECT_TRUE(image_to_path(binary_image({"..."}), true, CurveMode::Polygon).path.empty());
}

TEST(BoundaryWalk, WalksOnlyTheFirstShape)
{
    const auto image = binary_image({"#..", "..#", "..#"});
    EXPECT_EQ(walk_boundary(image, true).path, (Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
}

TEST(Simplify, StaircaseStepsAgainstTheOrientationAreCut)
{
    struct Case {
        Points input;
        bool clockwise;
        Points expected;
    };
    const Case cases[] = {
        {{}, true, {}},
        {{{3, 3}}, true, {{3, 3}}},
        {{{0, 0}, {5, 0}}, true, {{0, 0}, {5, 0}}},
        // Collinear unit step: dropped in either direction.
        {{{0, 0}, {1, 0}, {2, 0}, {0, 0}}, true, {{0, 0}, {0, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}, {0, 0}}, false, {{0, 0}, {0, 0}}},
        // (0,0) -> (4,0) -> (4,1) turns right (c > 0), (4,0) -> (4,1) -> (6,1) turns left (c < 0): each
        // walking direction keeps the corner that turns its way.
        {{{0, 0}, {4, 0}, {4, 1}, {6, 1}}, true, {{0, 0}, {4, 0}, {6, 1}}},
        {{{0, 0}, {4, 0}, {4, 1}, {6, 1}}, false, {{0, 0}, {4, 1}, {6, 1}}},
        // Points more than one unit from both neighbours always stay.
        {{{0, 0}, {3, 0}, {3, 3}, {0, 0}}, true, {{0, 0}, {3, 0}, {3, 3}, {0, 0}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(remove_staircase(PathI32{c.input}, c.clockwise).path, c.expected) << c.input.size();
}

TEST(Simplify, PenaltyCutsFromOneUp)
{
    struct Case {
        Points input;
        Points expected;
    };
    const Case cases[] = {
        {{}, {}},
        // Chord (0,0)-(2,0) past (1,1): penalty 0.5, no cut; the closing chord has length 0 (NaN).
        {{{0, 0}, {1, 1}, {2, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
        // Past (1,2): penalty 2, cut; then the chord (1,2)-(0,0) past (2,0) cuts too.
        {{{0, 0}, {1, 2}, {2, 0}, {0, 0}}, {{0, 0}, {1, 2}, {2, 0}, {0, 0}}},
        // Chord (0,0)-(1,0) past (1,2): Heron gives exactly 1.0, which cuts ...
        {{{0, 0}, {1, 2}, {1, 0}, {0, 0}}, {{0, 0}, {1, 2}, {0, 0}}},
        // ... while past (0,2) it rounds to just below 1.0, which does not.
        {{{0, 0}, {0, 2}, {1, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reduce_by_penalty(PathI32{c.input}).path, c.expected) << c.input.size();
}

TEST(BoundaryPixels, SetPixelsWithAClearNeighbourInRowOrColumnOrder)
{
    const auto image = binary_image({"###.", "###.", "###.", "...#"});
    using mirelund::shape::geometry::Shape;
    const Points rows = Shape::image_boundary_list_transpose(image, false);
    EXPECT_EQ(rows, (Points{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 3}}));
    const Points columns = Shape::image_boundary_list_transpose(image, true);
    EXPECT_EQ(columns, (Points{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(Shape::image_boundary_list_transpose(binary_image({"###", "###", "###"}), false).size(), 8u);
}

} // namespace
