// The clustering against a literal reading of its rules: the raster stage with plain index lists,
// the merging stage with a histogram of (area, count) kept sorted, every cluster scanned at every
// position and perimeters counted on the cluster's own image.
#include "mirelund/clusters.h"
#include "mirelund/color_clusters/builder_impl.h"
#include "mirelund/color_clusters/layer_canvas.h"
#include "mirelund/color_clusters/runner.h"
#include "mirelund/shape/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

using mirelund::color::Color;
using mirelund::color_clusters::builder::BuilderImpl;
using mirelund::color_clusters::builder::NeighbourPair;
using mirelund::color_clusters::container::ClustersView;

// A view of the builder's current state, for the cluster images.
ClustersView snapshot(const BuilderImpl &b)
{
    // Taken afresh at each call, so a perimeter measured during merging sees the clusters and
    // links as the merges so far left them.
    ClustersView view;
    view.clusters = b.clusters;
    view.pixel_links = b.pixel_links;
    view.hole_links = b.hole_links;
    view.width = b.width;
    view.height = b.height;
    return view;
}

// Stage two read literally: areas are visited smallest first through a sorted list of (area,
// count) pairs, each visit scans every cluster for that area, and a grown cluster is counted under
// its new area.
void literal_stage_2(BuilderImpl &b)
{
    // Kept sorted by area with one pair per area; a count can fall to zero while its pair stays.
    std::vector<std::pair<std::size_t, std::size_t>> histogram;
    for (const auto &c : b.clusters)
        if (c.area() > 0) {
            // Searching with count 0 lands on this area's pair or where it belongs: with
            // {(3,2),(7,1)}, an area of 5 is inserted between them, and an area of 3 raises the
            // first count to 3.
            auto at =
                std::lower_bound(histogram.begin(), histogram.end(), std::pair{c.area(), std::size_t{0}});
            if (at != histogram.end() && at->first == c.area())
                ++at->second;
            else
                histogram.insert(at, {c.area(), 1});
        }
    // Gives the position of an area's pair; the decrement below relies on the target's current
    // area having been counted, either when it was built or when it last grew.
    auto entry = [&](std::size_t area) {
        return std::lower_bound(histogram.begin(), histogram.end(), std::pair{area, std::size_t{0}});
    };
    // Any key colour other than Color{} counts as set, and then a cluster with no neighbour is
    // always kept.
    const bool keyed = b.key_color != Color{};
    // The size is read again on every pass because merges insert the areas that clusters grow to.
    for (std::size_t next = 0; next < histogram.size(); ++next) {
        const auto [area, count] = histogram[next];
        // No cluster has this area any more.
        if (count == 0)
            continue;
        for (std::uint32_t i = 0; i < b.clusters.size(); ++i) {
            const auto &c = b.clusters[i];
            if (c.area() != area)
                continue;
            // The number the cluster's own pixels carry, read at its head pixel, so that those
            // pixels are not taken for neighbours.
            const std::uint32_t own = b.cluster_indices[c.indices.head];
            std::set<std::uint32_t> neighbours;
            c.indices.for_each(b.pixel_links, [&](std::uint32_t index) {
                // Takes the four neighbours of each pixel that lie within the image; number 0
                // marks pixels in no cluster, such as keyed ones the raster stage leaves
                // unlabelled.
                const std::int64_t x = index % b.width, y = index / b.width;
                const std::int64_t around[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
                for (const auto &[nx, ny] : around)
                    if (nx >= 0 && ny >= 0 && nx < b.width && ny < b.height) {
                        const std::uint32_t n = b.cluster_indices[ny * b.width + nx];
                        if (n != 0 && n != own)
                            neighbours.insert(n);
                    }
            });
            if (neighbours.empty()) {
                // An isolated cluster is not merged; it stays in the output only on the last,
                // largest area or when a key is set.
                if (next + 1 == histogram.size() || keyed)
                    b.clusters_output.push_back(i);
                continue;
            }
            // Each distinct neighbour is paired with the colour difference between the two
            // averages; the set yields neighbours by ascending number.
            std::vector<NeighbourPair> pairs;
            for (const std::uint32_t n : neighbours)
                pairs.push_back({n, b.color_diff(c.average(), b.clusters[n].average())});
            // Ordered by cluster + 65,535 x difference, equal keys in their ascending order.
            std::stable_sort(pairs.begin(), pairs.end(), [](const NeighbourPair &a, const NeighbourPair &b) {
                // For example, cluster 9 at difference 1 has key 65,544 and cluster 4 at
                // difference 2 has 131,074, so cluster 9 comes first.
                return a.cluster + std::int64_t{65535} * a.difference <
                       b.cluster + std::int64_t{65535} * b.difference;
            });
            const std::uint32_t target = pairs.front().cluster;
            // Passed to keep_layer_test as a callable: the count of boundary pixels of the
            // cluster's image with holes.
            auto perimeter = [&] {
                const auto image = to_image_with_hole(c, snapshot(b), true);
                return mirelund::shape::geometry::Shape::image_boundary_list_transpose(image, false).size();
            };
            // The keep and hole tests run before the merge, on the neighbour list of the unmerged
            // cluster.
            const bool keep = b.keep_layer_test(c.area(), perimeter, pairs);
            const bool hole = b.hole_test(pairs);
            if (keep)
                b.clusters_output.push_back(i);
            // The target leaves its old area's count before the merge and is counted under its
            // grown area after it.
            --entry(b.clusters[target].area())->second;
            b.merge_cluster_into(i, target, keep, hole);
            const std::size_t grown = b.clusters[target].area();
            auto at = entry(grown);
            if (at != histogram.end() && at->first == grown)
                ++at->second;
            else
                histogram.insert(at, {grown, 1});
        }
    }
}

// A few colours in blobs and stripes, some close enough to join, some transparent-keyed.
mirelund::image::format::ColorImage random_image(std::uint32_t seed, std::size_t side, bool with_key)
{
    // The first two colours are close neighbours; the last, pure red, equals the key colour the
    // tests set and is drawn only when with_key is set.
    const Color palette[] = {{30, 30, 30, 255},  {34, 31, 29, 255},  {200, 40, 40, 255},
                             {40, 200, 40, 255}, {60, 60, 220, 255}, {255, 0, 0, 255}};
    auto image = mirelund::image::format::ColorImage::new_w_h(side, side);
    std::uint32_t state = seed;
    // A linear congruential step on 32 bits, so each image depends only on its seed.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x) {
            // Blocks 3 wide and 4 tall get a colour index from their place and the seed, which
            // gives stripes; at x 7, y 5 and seed 1 it is (14 + 3 + 1) % 5 = 3.
            std::size_t k = ((x / 3) * 7 + (y / 4) * 3 + seed) % 5;
            // When the top three bits are zero, which happens for about one pixel in eight, a
            // random colour is swapped in.
            if (next() >> 29 == 0)
                k = next() % (with_key ? 6 : 5);
            image.set_pixel(x, y, palette[k]);
        }
    return image;
}

// The raster stage read literally: plain lists of pixel indices, the colours looked up with
// bounds checks at every step, the merge before the key test, the newest emptied slot taken again.
struct LiteralCluster {
    // Pixel indices in the order they joined; a transfer appends the source's indices after the
    // target's.
    std::vector<std::uint32_t> indices;
    mirelund::Rect rect;
    mirelund::color_clusters::cluster::ColorSum sum;
};

// Slot 0 stays empty so that number 0 can mean no cluster; next_cluster is the number the next new
// cluster gets.
struct LiteralRaster {
    std::vector<LiteralCluster> clusters{1};
    std::vector<std::uint32_t> cluster_indices;
    std::uint32_t next_cluster = 1;
};

// Labels pixels in raster order from their up, left and up-left neighbours, and merges the up and
// left clusters where the current pixel bridges them.
LiteralRaster literal_stage_1(const mirelund::image::format::ColorImage &image,
                              const mirelund::color_clusters::builder::SameColorTest &same, Color key)
{
    const auto width = static_cast<std::int64_t>(image.width);
    const auto count = static_cast<std::int64_t>(image.width * image.height);
    LiteralRaster r;
    r.cluster_indices.assign(static_cast<std::size_t>(count), 0);
    // Positions outside the image give no colour; the flat-index test catches rows past the
    // bottom, and x < 0 catches the left edge.
    auto colour = [&](std::int64_t x, std::int64_t y) -> std::optional<Color> {
        if (x < 0 || y < 0 || y * width + x >= count)
            return std::nullopt;
        return image.get_pixel(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
    };
    auto number = [&](std::int64_t x, std::int64_t y) -> std::uint32_t {
        if (x < 0 || y < 0 || y * width + x >= count)
            return 0;
        return r.cluster_indices[static_cast<std::size_t>(y * width + x)];
    };
    // Relabels every source pixel, moves the source's list, sums and bounds into the target, and
    // empties the source slot.
    auto transfer = [&](std::uint32_t from, std::uint32_t to) {
        LiteralCluster &source = r.clusters[from];
        LiteralCluster &target = r.clusters[to];
        for (const std::uint32_t index : source.indices)
            r.cluster_indices[index] = to;
        target.indices.insert(target.indices.end(), source.indices.begin(), source.indices.end());
        target.sum.add(source.sum);
        target.rect.merge(source.rect);
        source = LiteralCluster{};
    };
    for (std::int64_t index = 0; index < count; ++index) {
        const std::int64_t x = index % width;
        const std::int64_t y = index / width;
        const auto cur = colour(x, y), up = colour(x, y - 1), left = colour(x - 1, y);
        const auto upleft = colour(x - 1, y - 1);
        std::uint32_t up_number = number(x, y - 1);
        std::uint32_t left_number = number(x - 1, y);
        // When up and left are different clusters of one colour and the current pixel matches
        // both, they merge before the pixel is placed: the smaller goes into the larger, and on a
        // tie left goes into up.
        if (left_number != up_number && left && up && same(*left, *up) && cur && same(*cur, *left) &&
            same(*cur, *up)) {
            if (r.clusters[up_number].indices.size() < r.clusters[left_number].indices.size()) {
                transfer(up_number, left_number);
                up_number = left_number;
            } else {
                transfer(left_number, up_number);
                // When left was the newest slot, its number is handed out again: with 8 slots and
                // next_cluster at 8, merging away slot 7 sets next_cluster to 7.
                if (left_number == r.next_cluster - 1 && r.clusters.size() == r.next_cluster)
                    r.next_cluster = left_number;
                left_number = up_number;
            }
        }
        // The key test follows the merge; a keyed pixel keeps number 0 and joins no cluster.
        if (key != Color{} && *cur == key)
            continue;
        std::uint32_t joined;
        // Joining needs the up-left pixel to match as well; a pixel that matches only up or only
        // left starts a new cluster.
        if (up && same(*cur, *up) && upleft && same(*cur, *upleft)) {
            joined = up_number;
        } else if (left && same(*cur, *left) && upleft && same(*cur, *upleft)) {
            joined = left_number;
        } else {
            joined = r.next_cluster++;
            if (joined < r.clusters.size())
                r.clusters[joined] = LiteralCluster{};
            else
                r.clusters.emplace_back();
        }
        LiteralCluster &c = r.clusters[joined];
        c.indices.push_back(static_cast<std::uint32_t>(index));
        c.rect.add_x_y(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        c.sum.add(*cur);
        r.cluster_indices[static_cast<std::size_t>(index)] = joined;
    }
    return r;
}

// Runs the builder's raster stage on 24 images of 17 to 25 pixels a side, every third one keyed,
// with batch sizes of 8 to 169. It compares the labels, the next number, and each cluster's
// pixels, bounds and sums with the literal stage.
TEST(ColorClustersReference, RasterStageMatchesTheLiteralRules)
{
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        const bool with_key = seed % 3 == 0;
        mirelund::color_clusters::runner::RunnerConfig config;
        config.image = random_image(seed, 17 + seed % 9, with_key);
        config.max_area = config.image.width * config.image.height;
        config.is_same_color_a = static_cast<std::int32_t>(seed % 4);
        config.key_color = with_key ? Color{255, 0, 0, 255} : Color{};
        config.batch_size = 1 + seed * 7;
        const auto image = config.image;
        BuilderImpl fast(std::get<mirelund::color_clusters::builder::Builder>(
            mirelund::color_clusters::runner::Runner::builder(std::move(config))));
        while (fast.stage == 1)
            fast.tick();
        // The literal stage is given the builder's own same-colour test and key, so only the
        // labelling can differ.
        const LiteralRaster literal = literal_stage_1(image, fast.same_color_test, fast.key_color);
        SCOPED_TRACE(seed);
        EXPECT_EQ(fast.cluster_indices, literal.cluster_indices);
        EXPECT_EQ(fast.next_cluster, literal.next_cluster);
        ASSERT_EQ(fast.clusters.size(), literal.clusters.size());
        for (std::size_t n = 0; n < literal.clusters.size(); ++n) {
            EXPECT_EQ(fast.clusters[n].indices.to_vector(fast.pixel_links), literal.clusters[n].indices) << n;
            EXPECT_EQ(bounds(fast.clusters[n], fast.pixel_links, fast.width), literal.clusters[n].rect) << n;
            EXPECT_EQ(fast.clusters[n].total(), literal.clusters[n].sum) << n;
            EXPECT_EQ(residue_sum(fast.clusters[n], fast.kept_sums), literal.clusters[n].sum) << n;
        }
    }
}

TEST(ColorClustersReference, MergingMatchesTheLiteralRules)
{
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        const bool with_key = seed % 3 == 0;
        mirelund::color_clusters::runner::RunnerConfig config;
        config.image = random_image(seed, 20 + seed % 7, with_key);
        config.max_area = config.image.width * config.image.height;
        config.min_area = seed % 2 == 0 ? 0 : 4;
        config.key_color = with_key ? Color{255, 0, 0, 255} : Color{};
        BuilderImpl fast(std::get<mirelund::color_clusters::builder::Builder>(
            mirelund::color_clusters::runner::Runner::builder(std::move(config))));
        while (fast.stage == 1)
            fast.tick();
        // The copy starts stage two from exactly the state the builder reached; the builder then
        // ticks until tick returns true.
        BuilderImpl literal = fast;
        while (!fast.tick()) {
        }
        literal_stage_2(literal);
        SCOPED_TRACE(seed);
        // An empty output would let the comparisons below pass on nothing.
        ASSERT_FALSE(fast.clusters_output.empty());
        EXPECT_EQ(fast.clusters_output, literal.clusters_output);
        EXPECT_EQ(fast.cluster_indices, literal.cluster_indices);
        for (const std::uint32_t n : fast.clusters_output)
            EXPECT_EQ(residue_sum(fast.clusters[n], fast.kept_sums),
                      residue_sum(literal.clusters[n], literal.kept_sums));
    }
}

// A layer's outlines the long way: every 4-connected component of its image on an image of its
// own, moved to the component's place.
mirelund::path::compound::CompoundPath literal_outlines(const mirelund::color_clusters::cluster::Cluster &c,
                                                        const ClustersView &view,
                                                        mirelund::path::CurveMode mode)
{
    // Components are placed on the cluster's image, so each offset adds the cluster's bounds to
    // the component's own corner.
    const auto image = to_image_with_hole(c, view, false);
    const mirelund::Rect rect = bounds(c, view.pixel_links, view.width);
    mirelund::path::compound::CompoundPath result;
    for (const auto &component : mirelund::clusters::to_clusters(image)) {
        const auto &r = component.rect;
        auto part = mirelund::image::format::BinaryImage::new_w_h(r.width(), r.height());
        for (const auto &p : component.points)
            part.set_pixel(p.x - r.left, p.y - r.top, true);
        // Uses the same tracing parameters as the calls it is compared against.
        const auto paths = mirelund::clusters::Cluster::image_to_compound_path(
            {r.left + rect.left, r.top + rect.top}, part, mode, 10, 1.0, 4.0, 0.8);
        result.paths.insert(result.paths.end(), paths.paths.begin(), paths.paths.end());
    }
    return result;
}

// One canvas cuts out every cluster in turn, exactly as drawing it on its own rectangle does;
// widths of any remainder modulo 32 put the rows at every bit offset.
TEST(ColorClustersReference, CanvasCutsMatchDrawingEachCluster)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        mirelund::color_clusters::runner::RunnerConfig config;
        config.image = random_image(seed, 5 + seed * 7, seed % 2 == 0);
        config.max_area = config.image.width * config.image.height;
        config.key_color = seed % 2 == 0 ? Color{255, 0, 0, 255} : Color{};
        const auto view =
            std::get<ClustersView>(mirelund::color_clusters::runner::Runner::run(std::move(config)));
        // One canvas serves every cluster in turn, and each cut also reports the cluster's bounds
        // in rect.
        mirelund::color_clusters::cluster::LayerCanvas canvas(view.width, view.height);
        SCOPED_TRACE(seed);
        for (const auto &c : view.clusters) {
            mirelund::Rect rect;
            const auto image = canvas.cut(c, view.pixel_links, rect);
            EXPECT_EQ(rect, bounds(c, view.pixel_links, view.width));
            EXPECT_EQ(image, to_image_with_hole(c, view, false));
        }
        // Output layers traced through the shared canvas must match tracing each component on its
        // own.
        for (const std::uint32_t n : view.clusters_output)
            EXPECT_EQ(view.clusters[n].to_compound_path(view, canvas, mirelund::path::CurveMode::Spline, 10,
                                                        1.0, 4.0, 0.8),
                      literal_outlines(view.clusters[n], view, mirelund::path::CurveMode::Spline));
    }
}

TEST(ColorClustersReference, LayerOutlinesMatchTracingEveryComponent)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        mirelund::color_clusters::runner::RunnerConfig config;
        config.image = random_image(seed, 24, seed % 2 == 0);
        config.max_area = config.image.width * config.image.height;
        config.key_color = seed % 2 == 0 ? Color{255, 0, 0, 255} : Color{};
        const auto view =
            std::get<ClustersView>(mirelund::color_clusters::runner::Runner::run(std::move(config)));
        for (const std::uint32_t n : view.clusters_output)
            for (const auto mode : {mirelund::path::CurveMode::Pixel, mirelund::path::CurveMode::Spline}) {
                SCOPED_TRACE(seed);
                EXPECT_EQ(view.clusters[n].to_compound_path(view, false, mode, 10, 1.0, 4.0, 0.8),
                          literal_outlines(view.clusters[n], view, mode));
            }
    }
}

} // namespace
