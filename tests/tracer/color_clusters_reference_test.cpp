// The merging stage against a literal reading of its rules: a histogram of (area, count) kept
// sorted, every cluster scanned at every position, perimeters counted on the cluster's own image.
#include "mirelund/clusters.h"
#include "mirelund/color_clusters/builder_impl.h"
#include "mirelund/color_clusters/runner.h"
#include "mirelund/shape/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    ClustersView view;
    view.clusters = b.clusters;
    view.pixel_links = b.pixel_links;
    view.hole_links = b.hole_links;
    view.width = b.width;
    view.height = b.height;
    return view;
}

void literal_stage_2(BuilderImpl &b)
{
    std::vector<std::pair<std::size_t, std::size_t>> histogram;
    for (const auto &c : b.clusters)
        if (c.area() > 0) {
            auto at =
                std::lower_bound(histogram.begin(), histogram.end(), std::pair{c.area(), std::size_t{0}});
            if (at != histogram.end() && at->first == c.area())
                ++at->second;
            else
                histogram.insert(at, {c.area(), 1});
        }
    auto entry = [&](std::size_t area) {
        return std::lower_bound(histogram.begin(), histogram.end(), std::pair{area, std::size_t{0}});
    };
    const bool keyed = b.key_color != Color{};
    for (std::size_t next = 0; next < histogram.size(); ++next) {
        const auto [area, count] = histogram[next];
        if (count == 0)
            continue;
        for (std::uint32_t i = 0; i < b.clusters.size(); ++i) {
            const auto &c = b.clusters[i];
            if (c.area() != area)
                continue;
            const std::uint32_t own = b.cluster_indices[c.indices.head];
            std::set<std::uint32_t> neighbours;
            c.indices.for_each(b.pixel_links, [&](std::uint32_t index) {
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
                if (next + 1 == histogram.size() || keyed)
                    b.clusters_output.push_back(i);
                continue;
            }
            std::vector<NeighbourPair> pairs;
            for (const std::uint32_t n : neighbours)
                pairs.push_back({n, b.color_diff(c.sum.average(), b.clusters[n].sum.average())});
            sort_neighbour_pairs(pairs);
            const std::uint32_t target = pairs.front().cluster;
            auto perimeter = [&] {
                const auto image = to_image_with_hole(c, snapshot(b), true);
                return mirelund::shape::geometry::Shape::image_boundary_list_transpose(image, false).size();
            };
            const bool keep = b.keep_layer_test(c.area(), perimeter, pairs);
            const bool hole = b.hole_test(pairs);
            if (keep)
                b.clusters_output.push_back(i);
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
    const Color palette[] = {{30, 30, 30, 255},  {34, 31, 29, 255},  {200, 40, 40, 255},
                             {40, 200, 40, 255}, {60, 60, 220, 255}, {255, 0, 0, 255}};
    auto image = mirelund::image::format::ColorImage::new_w_h(side, side);
    std::uint32_t state = seed;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x) {
            std::size_t k = ((x / 3) * 7 + (y / 4) * 3 + seed) % 5;
            if (next() >> 29 == 0)
                k = next() % (with_key ? 6 : 5);
            image.set_pixel(x, y, palette[k]);
        }
    return image;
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
        BuilderImpl literal = fast;
        while (!fast.tick()) {
        }
        literal_stage_2(literal);
        SCOPED_TRACE(seed);
        ASSERT_FALSE(fast.clusters_output.empty());
        EXPECT_EQ(fast.clusters_output, literal.clusters_output);
        EXPECT_EQ(fast.cluster_indices, literal.cluster_indices);
        for (const std::uint32_t n : fast.clusters_output)
            EXPECT_EQ(fast.clusters[n].residue_sum, literal.clusters[n].residue_sum);
    }
}

// A layer's outlines the long way: every 4-connected component of its image on an image of its
// own, moved to the component's place.
mirelund::path::compound::CompoundPath literal_outlines(const mirelund::color_clusters::cluster::Cluster &c,
                                                        const ClustersView &view,
                                                        mirelund::path::CurveMode mode)
{
    const auto image = to_image_with_hole(c, view, false);
    mirelund::path::compound::CompoundPath result;
    for (const auto &component : mirelund::clusters::to_clusters(image)) {
        const auto &r = component.rect;
        auto part = mirelund::image::format::BinaryImage::new_w_h(r.width(), r.height());
        for (const auto &p : component.points)
            part.set_pixel(p.x - r.left, p.y - r.top, true);
        const auto paths = mirelund::clusters::Cluster::image_to_compound_path(
            {r.left + c.rect.left, r.top + c.rect.top}, part, mode, 10, 1.0, 4.0, 0.8);
        result.paths.insert(result.paths.end(), paths.paths.begin(), paths.paths.end());
    }
    return result;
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
