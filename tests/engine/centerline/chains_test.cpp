// Components, gap bridging and chain extraction on small skeletons, and the
// bucketed pair search against the plain comparison of every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "centerline_test_support.h"
#include "centerline/chain_extraction.h"
#include "centerline/gap_bridging.h"
#include "centerline/skeleton_components.h"

namespace {

using centerline_test::block;
using namespace krelo::centerline;

std::vector<Cell> concat(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The members of `component` with at most one neighbour in the set, row-major.
std::vector<Cell> component_endpoints(const Component& component, const PixelSet& set) {
    std::vector<Cell> out;
    for (const Cell& cell : component) {
        int neighbours = 0;
        for (const NeighborOffset& o : kNeighborOffsets) {
            neighbours += set.contains({cell.row + static_cast<std::uint64_t>(static_cast<std::int64_t>(o.drow)),
                                        cell.col + static_cast<std::uint64_t>(static_cast<std::int64_t>(o.dcol))});
        }
        if (neighbours <= 1) out.push_back(cell);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SkeletonComponents, OrderOfComponentsAndCells) {
    const PixelSet set = PixelSet::from_cells(concat(block(5, 5, 2, 4), {{1, 9}, {2, 8}, {6, 1}, {3, 3}}));
    const auto components = skeleton_components(set);
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0], (Component{{1, 9}, {2, 8}}));
    EXPECT_EQ(components[1], (Component{{3, 3}}));
    // Flooded from the smallest cell in neighbour order: E before SW.
    EXPECT_EQ(components[2], (Component{{5, 2}, {5, 3}, {6, 1}, {5, 4}}));
}

std::vector<Cell> bridged(const std::vector<Cell>& cells, double gap, std::uint64_t size = 40) {
    return bridge_pixel_gaps(PixelSet::from_cells(cells), size, size, gap).cells();
}

TEST(GapBridging, HandCheckedSkeletons) {
    const std::vector<Cell> two = concat(block(5, 5, 2, 4), block(6, 6, 8, 10));  // sqrt(17) apart
    const std::vector<Cell> loop = {{4, 5}, {5, 4}, {6, 5}, {5, 6}};
    struct Case {
        std::string name;
        std::vector<Cell> skeleton;
        double gap;
        std::vector<Cell> added;
    };
    const std::vector<Case> cases = {
        {"gap 5", two, 5, {{5, 5}, {6, 6}, {6, 7}}},
        {"gap 4", two, 4, {}},
        {"gap 0", two, 0, {}},
        {"gap NaN", two, NAN, {}},
        {"exactly at the gap", concat(block(5, 5, 2, 3), {{5, 6}}), 3, {{5, 4}, {5, 5}}},
        {"one component", block(5, 5, 2, 9), 100, {}},
        // The line runs from the earlier component's end: (0,0) to (1,4).
        {"direction", {{0, 0}, {1, 4}}, 10, {{0, 1}, {1, 2}, {1, 3}}},
        {"direction reversed", {{0, 4}, {1, 0}}, 10, {{0, 3}, {1, 2}, {1, 1}}},
        // A loop has no endpoint and is never bridged; the two cells beyond it are.
        {"loop", concat(loop, {{5, 8}, {5, 11}}), 10, {{5, 9}, {5, 10}}},
        // Equal distances: the first pair in search order wins; then the
        // next pass joins the rest.
        {"tie", {{2, 2}, {2, 5}, {5, 2}}, 3, {{2, 3}, {2, 4}, {3, 2}, {4, 2}}},
    };
    for (const auto& c : cases) {
        auto expected = concat(c.skeleton, c.added);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(bridged(c.skeleton, c.gap), expected) << c.name;
    }
}

TEST(GapBridging, AtMost128Bridges) {
    // 200 lone cells in a row, 3 apart: one bridge per pass.
    std::vector<Cell> dots;
    for (std::uint64_t i = 0; i < 200; ++i) dots.push_back({1, 1 + 3 * i});
    const PixelSet result = bridge_pixel_gaps(PixelSet::from_cells(dots), 10, 700, 3);
    EXPECT_EQ(result.size(), 200u + 2 * 128);
    EXPECT_EQ(skeleton_components(result).size(), 200u - 128);
}

// The rules as written: every pass compares every candidate pair.
std::set<Cell> plain_bridging(const std::vector<Cell>& cells, std::uint64_t size, double gap) {
    PixelSet w = PixelSet::from_cells(cells);
    for (int pass = 0; pass < 128; ++pass) {
        const auto components = skeleton_components(w);
        if (components.size() < 2) break;
        std::optional<std::pair<Cell, Cell>> best;
        double best_distance = 0;
        for (std::size_t i = 0; i < components.size(); ++i) {
            for (std::size_t k = i + 1; k < components.size(); ++k) {
                for (const Cell& a : component_endpoints(components[i], w)) {
                    for (const Cell& b : component_endpoints(components[k], w)) {
                        const double d = std::hypot(static_cast<double>(a.row) - static_cast<double>(b.row),
                                                    static_cast<double>(a.col) - static_cast<double>(b.col));
                        if (d <= gap && (!best || d < best_distance)) best = std::pair{a, b}, best_distance = d;
                    }
                }
            }
        }
        if (!best) break;
        bool grew = false;
        for (const Cell& c : bresenham_line(best->first, best->second, size, size)) grew = w.insert(c) || grew;
        if (!grew) break;
    }
    const auto out = w.cells();
    return {out.begin(), out.end()};
}

TEST(GapBridging, BucketSearchMatchesAllPairs) {
    std::mt19937 random(99);
    for (int round = 0; round < 150; ++round) {
        const std::uint64_t size = 20 + random() % 60;
        std::set<Cell> cells;
        const int pieces = 2 + static_cast<int>(random() % 40);
        for (int p = 0; p < pieces; ++p) {
            // Short strokes and dots, on a coarse lattice so that ties happen.
            const std::uint64_t r = 1 + (random() % (size - 4)) / 3 * 3, c = 1 + (random() % (size - 4)) / 3 * 3;
            const int length = static_cast<int>(random() % 3);
            const bool down = random() % 2 == 0;
            for (int i = 0; i <= length; ++i) cells.insert(down ? Cell{r + i, c} : Cell{r, c + i});
        }
        const std::vector<Cell> skeleton(cells.begin(), cells.end());
        const double gap = 1.5 + static_cast<double>(random() % 200) / 10.0;
        const std::set<Cell> expected = plain_bridging(skeleton, size, gap);
        const auto result = bridge_pixel_gaps(PixelSet::from_cells(skeleton), size, size, gap).cells();
        EXPECT_EQ(result, std::vector<Cell>(expected.begin(), expected.end())) << "round " << round;
    }
}

std::vector<RasterChain> chains(const std::vector<Cell>& cells, const std::string& mode, double min_length = 0) {
    return extract_skeleton_chains(PixelSet::from_cells(cells), mode, min_length);
}

TEST(ChainExtraction, HandCheckedSkeletons) {
    const std::vector<Cell> line = block(5, 5, 2, 8);
    const std::vector<Cell> tee = concat(line, block(6, 9, 5, 5));
    const std::vector<Cell> loop = {{4, 5}, {5, 4}, {6, 5}, {5, 6}};
    struct Case {
        std::string name;
        std::vector<Cell> skeleton;
        std::string mode;
        double min_length;
        std::vector<RasterChain> chains;
    };
    auto reversed = [](std::vector<Cell> cells) {
        std::reverse(cells.begin(), cells.end());
        return cells;
    };
    const std::vector<Case> cases = {
        {"line longest", line, "longest", 0, {reversed(line)}},
        {"line all", line, "all", 0, {line}},
        {"tee all", tee, "all", 0,
         {{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}},
          {{5, 2}, {5, 3}, {5, 4}, {5, 5}},
          {{5, 5}, {5, 6}, {5, 7}, {5, 8}}}},
        {"tee longest", tee, "longest", 0, {{{9, 5}, {8, 5}, {7, 5}, {6, 5}, {5, 4}, {5, 3}, {5, 2}}}},
        {"tee all, minimum 3.5", tee, "all", 3.5, {{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}}},
        {"loop all", loop, "all", 0, {{{4, 5}, {5, 4}, {6, 5}, {5, 6}, {4, 5}}}},
        // A closed loop stays whole in both modes.
        {"loop longest", loop, "longest", 0, {{{4, 5}, {5, 4}, {6, 5}, {5, 6}, {4, 5}}}},
        {"cell longest", {{3, 3}}, "longest", 100, {{{3, 3}}}},
        {"cell all", {{3, 3}}, "all", 0, {}},
        {"line and pair", concat(line, {{9, 2}, {9, 3}}), "all", 3.5, {line}},
        {"too short: the longest stays", concat(line, {{9, 2}, {9, 3}}), "all", 100, {line}},
        {"exactly the minimum", line, "all", 6, {line}},
        // Any other mode text reads as "all".
        {"other mode", line, "ALL", 0, {line}},
    };
    for (const auto& c : cases) EXPECT_EQ(chains(c.skeleton, c.mode, c.min_length), c.chains) << c.name;
    EXPECT_DOUBLE_EQ(chain_length(chains(loop, "all")[0]), 4 * std::sqrt(2.0));
}

TEST(ChainExtraction, EqualLengthsKeepTheOrderMade) {
    // Two equal lines: the component with the smaller first cell comes first.
    const auto two = chains(concat(block(8, 8, 1, 4), block(2, 2, 5, 8)), "all");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].front(), (Cell{2, 5}));
    EXPECT_EQ(two[1].front(), (Cell{8, 1}));
    // A plus: four arms of equal length. The top end's cluster comes first
    // (smallest node); the junction's five nodes form one cluster whose
    // members make the other arms in row-major order.
    const auto plus = chains(concat(block(5, 5, 2, 8), concat(block(2, 4, 5, 5), block(6, 8, 5, 5))), "all");
    ASSERT_EQ(plus.size(), 4u);
    EXPECT_EQ(plus[0], (RasterChain{{2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(plus[1], (RasterChain{{5, 5}, {5, 4}, {5, 3}, {5, 2}}));
    EXPECT_EQ(plus[2], (RasterChain{{5, 5}, {5, 6}, {5, 7}, {5, 8}}));
    EXPECT_EQ(plus[3], (RasterChain{{5, 5}, {6, 5}, {7, 5}, {8, 5}}));
}

TEST(ChainExtraction, NearestCentroid) {
    EXPECT_EQ(pixel_nearest_centroid(std::vector<Cell>{{5, 4}, {5, 5}, {5, 6}, {6, 5}}), (Cell{5, 5}));
    // Ties go to the smaller row, then column.
    EXPECT_EQ(pixel_nearest_centroid(std::vector<Cell>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}), (Cell{2, 2}));
}

}  // namespace
