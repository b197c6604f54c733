// Thinning, the distance map and the stroke width: small hand-checked masks,
// and the work-list thinning and windowed distances against plain versions
// that sweep the whole grid as the rules are written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "centerline_test_support.h"
#include "centerline/distance_map.h"
#include "centerline/pixel_set.h"
#include "centerline/skeleton_components.h"
#include "centerline/skeleton_slimming.h"
#include "centerline/stroke_width.h"
#include "centerline/thinning.h"

namespace {

using centerline_test::block;

using namespace krelo::centerline;

// Thins on a 20 by 20 grid by default; when thinning fails the test is marked failed and an empty
// list comes back, so the comparison that follows fails too instead of reading an empty result.
std::vector<Cell> thin(const std::vector<Cell>& mask, std::uint64_t height = 20, std::uint64_t width = 20) {
    auto skeleton = thin_pixel_set(PixelSet::from_cells(mask), height, width);
    EXPECT_TRUE(skeleton);
    return skeleton ? skeleton->cells() : std::vector<Cell>{};
}

// Each case pairs a mask with the exact skeleton expected on the 20 by 20 grid.
TEST(Thinning, HandCheckedMasks) {
    const std::vector<Cell> horizontal = block(5, 5, 2, 8);
    const std::vector<Cell> vertical = block(2, 9, 4, 4);
    // Cells touching only at corners already form a one-cell-wide line, so nothing is removed.
    const std::vector<Cell> diagonal = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    struct Case {
        std::string name;
        std::vector<Cell> mask;
        std::vector<Cell> skeleton;
    };
    const std::vector<Case> cases = {
        {"single cell", {{5, 5}}, {{5, 5}}},
        {"horizontal line", horizontal, horizontal},
        {"vertical line", vertical, vertical},
        {"diagonal line", diagonal, diagonal},
        {"bar two high", block(3, 4, 2, 8), block(3, 3, 3, 7)},
        {"bar 2 x 3", block(3, 4, 2, 4), {{3, 3}}},
        {"bar 2 x 4", block(3, 4, 2, 5), {{3, 3}, {3, 4}}},
        // Cells on the grid's first or last row or column stay.
        {"border cells", block(0, 1, 0, 19), [] {
             // The whole first row stays, and so do the two row-1 cells in columns 0 and 19, which
             // lie on the grid's first and last column; the other row-1 cells are thinned away.
             auto cells = block(0, 0, 0, 19);
             cells.insert(cells.end(), {{1, 0}, {1, 19}});
             return cells;
         }()},
        {"corner", block(0, 2, 0, 2), {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}}},
        {"last row", block(18, 19, 5, 9), block(19, 19, 5, 9)},
    };
    for (const auto& c : cases) EXPECT_EQ(thin(c.mask), c.skeleton) << c.name;

    // A 2 by 2 block thins to nothing, and thin_pixel_set reports that as an error rather than
    // returning an empty set.
    auto square = thin_pixel_set(PixelSet::from_cells(block(5, 6, 5, 6)), 20, 20);
    ASSERT_FALSE(square);
    EXPECT_EQ(square.error().message, "Skeletonization produced an empty centerline");
}

// The rules swept over every cell of the set in every sub-iteration.
std::set<Cell> plain_thinning(std::set<Cell> s, std::uint64_t height, std::uint64_t width) {
    // Offsets are added in signed arithmetic so that row or column 0 minus 1 gives -1 and fails
    // the bounds test instead of wrapping.
    const auto has = [&](Cell c, int dr, int dc) {
        const auto r = static_cast<std::int64_t>(c.row) + dr;
        const auto k = static_cast<std::int64_t>(c.col) + dc;
        return r >= 0 && k >= 0 && r < static_cast<std::int64_t>(height) && k < static_cast<std::int64_t>(width) &&
               s.count(Cell{static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(k)}) > 0;
    };
    // Both sub-iterations repeat until a full pass of the two removes no cell.
    for (bool changed = true; changed;) {
        changed = false;
        for (int step = 0; step < 2; ++step) {
            // Cells are only marked during the sweep and erased afterwards, so every test within
            // one sub-iteration sees the set as it stood when that sub-iteration began.
            std::vector<Cell> marked;
            for (const Cell& p : s) {
                // Cells on the grid's outer rows and columns are never examined, so they always
                // survive, which is what the "border cells" case expects.
                if (p.row < 1 || p.col < 1 || p.row + 2 > height || p.col + 2 > width) continue;
                int f[8];
                for (int i = 0; i < 8; ++i) f[i] = has(p, kNeighborOffsets[i].drow, kNeighborOffsets[i].dcol);
                int b = 0, a = 0;
                // b counts the set neighbours; a counts steps from an empty to a set neighbour
                // going round the ring, wrapping from index 7 to 0. For a cell inside a horizontal
                // line only f[2] and f[6] are set, so a is 2 and the cell stays.
                for (int i = 0; i < 8; ++i) b += f[i], a += !f[i] && f[(i + 1) % 8];
                const int n = f[0], e = f[2], so = f[4], w = f[6];
                // The two sub-iterations use different product tests on the four edge neighbours,
                // so opposite sides of a shape are peeled in alternate steps.
                const bool products = step == 0 ? (n * e * so == 0 && e * so * w == 0) : (n * e * w == 0 && n * so * w == 0);
                // b of at least 2 keeps line ends (b is 1), b of at most 6 keeps cells deep
                // inside, and a of 1 requires the set neighbours to form a single run.
                if (b >= 2 && b <= 6 && a == 1 && products) marked.push_back(p);
            }
            for (const Cell& p : marked) s.erase(p);
            // changed gathers removals over both steps, so the loop stops only after one step and
            // the next both removed nothing.
            changed = changed || !marked.empty();
        }
    }
    return s;
}

// Random blobs of rectangles and discs on a small grid, touching its border.
std::vector<Cell> random_mask(std::mt19937& random, std::uint64_t size) {
    // The set merges overlapping shapes and yields the cells in ascending order.
    std::set<Cell> cells;
    const int shapes = 1 + static_cast<int>(random() % 6);
    for (int s = 0; s < shapes; ++s) {
        // Corners fall anywhere in the grid and extents run from 1 to 12; the min with size at the
        // loops clips each shape, which is how shapes come to touch the border.
        const auto r0 = random() % size, c0 = random() % size;
        const auto h = 1 + random() % 12, w = 1 + random() % 12;
        const bool disc = random() % 2 == 0;
        for (auto r = r0; r < std::min(size, r0 + h); ++r) {
            for (auto c = c0; c < std::min(size, c0 + w); ++c) {
                // A disc keeps the cells within radius sqrt(h*w)/2 of the box centre: with h = w =
                // 4 the top-left cell has dr = dc = -2, 8 > 4, and is left out.
                const double dr = static_cast<double>(r - r0) - static_cast<double>(h) / 2;
                const double dc = static_cast<double>(c - c0) - static_cast<double>(w) / 2;
                if (!disc || dr * dr + dc * dc <= static_cast<double>(h * w) / 4) cells.insert({r, c});
            }
        }
    }
    return {cells.begin(), cells.end()};
}

TEST(Thinning, WorkListMatchesFullSweeps) {
    // A fixed seed makes every round reproducible.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        // Grid sides run from 6 to 35.
        const std::uint64_t size = 6 + random() % 30;
        const std::vector<Cell> mask = random_mask(random, size);
        const std::set<Cell> expected = plain_thinning({mask.begin(), mask.end()}, size, size);
        auto skeleton = thin_pixel_set(PixelSet::from_cells(mask), size, size);
        // When the plain sweeps remove every cell, the work-list version must report failure
        // rather than return an empty set.
        if (expected.empty()) {
            EXPECT_FALSE(skeleton) << round;
            continue;
        }
        ASSERT_TRUE(skeleton) << round;
        // The expected cells come out of the set in ascending order, so the comparison holds only
        // when cells() lists the skeleton in that same order.
        EXPECT_EQ(skeleton->cells(), std::vector<Cell>(expected.begin(), expected.end())) << "round " << round;
    }
}

// ---- slimming ---------------------------------------------------------------

std::vector<Cell> slim(const std::vector<Cell>& cells) { return slim_skeleton(PixelSet::from_cells(cells)).cells(); }

// An offset of -1 cast to uint64 wraps, and the unsigned sum wraps back to row or column minus
// one; at row or column 0 it gives a huge index that is never in the set, so out-of-grid
// neighbours count as absent.
int neighbour_count(const std::set<Cell>& cells, Cell cell) {
    int count = 0;
    for (const NeighborOffset o : kNeighborOffsets) {
        const Cell n{cell.row + static_cast<std::uint64_t>(o.drow), cell.col + static_cast<std::uint64_t>(o.dcol)};
        count += cells.count(n) > 0 ? 1 : 0;
    }
    return count;
}

// Isolated cells (no neighbours) count as ends along with cells having exactly one; the result
// keeps the input order.
std::vector<Cell> ends_of(const std::vector<Cell>& cells) {
    const std::set<Cell> set(cells.begin(), cells.end());
    std::vector<Cell> out;
    for (const Cell& c : cells) {
        if (neighbour_count(set, c) <= 1) out.push_back(c);
    }
    return out;
}

// The empty 4-connected regions that the cells (rows and columns below
// `size`) enclose: the regions of a grid with one empty row and column more
// on every side, less the outer one.
int holes_of(const std::vector<Cell>& cells, std::uint64_t size) {
    // The grid is padded by one cell on each side, and at shifts indices by one so that -1 and n
    // address the padding.
    const auto n = static_cast<std::int64_t>(size);
    std::vector<char> grid(static_cast<std::size_t>((n + 2) * (n + 2)), 0);
    const auto at = [&](std::int64_t r, std::int64_t c) -> char& { return grid[static_cast<std::size_t>((r + 1) * (n + 2) + c + 1)]; };
    // 0 is empty and unvisited, 1 a cell, 2 an empty square already reached by a flood fill.
    for (const Cell& c : cells) at(static_cast<std::int64_t>(c.row), static_cast<std::int64_t>(c.col)) = 1;
    int regions = 0;
    // Every empty square not yet reached starts a new region, which a depth-first fill over the
    // four edge neighbours then marks.
    for (std::int64_t r = -1; r <= n; ++r) {
        for (std::int64_t c = -1; c <= n; ++c) {
            if (at(r, c) != 0) continue;
            ++regions;
            std::vector<std::pair<std::int64_t, std::int64_t>> stack{{r, c}};
            at(r, c) = 2;
            while (!stack.empty()) {
                const auto [sr, sc] = stack.back();
                stack.pop_back();
                for (const NeighborOffset o : {NeighborOffset{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const std::int64_t nr = sr + o.drow, nc = sc + o.dcol;
                    if (nr < -1 || nc < -1 || nr > n || nc > n || at(nr, nc) != 0) continue;
                    at(nr, nc) = 2;
                    stack.push_back({nr, nc});
                }
            }
        }
    }
    // The padding ring is all empty and connected, so the first region found wraps the whole
    // picture and is not a hole: the eight cells around one empty centre give two regions and one
    // hole.
    return regions - 1;
}

TEST(Slimming, HandCheckedSkeletons) {
    const std::vector<Cell> line = block(5, 5, 2, 8);
    struct Case {
        std::string name;
        std::vector<Cell> skeleton;
        std::vector<Cell> slim;
    };
    const std::vector<Case> cases = {
        {"line", line, line},
        {"single cell", {{5, 5}}, {{5, 5}}},
        // The step cell with three neighbours goes; the staircase keeps its
        // ends and reads as one chain.
        {"staircase", {{5, 2}, {5, 3}, {5, 4}, {6, 4}, {6, 5}, {6, 6}}, {{5, 2}, {5, 3}, {6, 4}, {6, 5}, {6, 6}}},
        // A right angle turns diagonally instead.
        {"right angle", {{5, 2}, {5, 3}, {5, 4}, {6, 4}, {7, 4}}, {{5, 2}, {5, 3}, {6, 4}, {7, 4}}},
        // An end never goes, nor a cell whose removal would make one: three
        // cells touching one another stay.
        {"pair", {{5, 5}, {5, 6}}, {{5, 5}, {5, 6}}},
        {"triangle", {{5, 5}, {5, 6}, {6, 5}}, {{5, 5}, {5, 6}, {6, 5}}},
        // A block of four loses one cell and keeps its loop of three.
        {"block", block(5, 6, 5, 6), {{5, 6}, {6, 5}, {6, 6}}},
        // A cross keeps its centre: without it the arms would come apart.
        {"cross", {{3, 5}, {4, 5}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {6, 5}, {7, 5}},
         {{3, 5}, {4, 5}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {6, 5}, {7, 5}}},
    };
    // Slimming works on the set alone, with no grid size.
    for (const auto& c : cases) EXPECT_EQ(slim(c.skeleton), c.slim) << c.name;
}

TEST(Slimming, ThinnedRingsAreClosedLoops) {
    // Rings of several radii and widths: thinning leaves steps with three or
    // four neighbours (on all but one of them); slimmed, every cell has
    // exactly two, one piece around one hole.
    int thick_rings = 0;
    for (double radius : {10.0, 20.0, 30.0, 40.0}) {
        for (double width : {3.0, 5.0, 8.0}) {
            // The side leaves w/2 + 2.5 cells between the ring's outer edge and the border, so no
            // ring cell lies on the border where thinning keeps cells.
            const auto size = static_cast<std::uint64_t>(2 * radius + 2 * width + 6);
            const double centre = static_cast<double>(size - 1) / 2;
            std::vector<Cell> mask;
            for (std::uint64_t r = 0; r < size; ++r) {
                for (std::uint64_t c = 0; c < size; ++c) {
                    // A cell joins the ring when its centre's distance from the grid centre lies
                    // within width/2 of the radius.
                    const double d = std::hypot(static_cast<double>(r) - centre, static_cast<double>(c) - centre);
                    if (d >= radius - width / 2 && d <= radius + width / 2) mask.push_back({r, c});
                }
            }
            const std::vector<Cell> skeleton = thin(mask, size, size);
            const std::set<Cell> before(skeleton.begin(), skeleton.end());
            if (std::any_of(skeleton.begin(), skeleton.end(), [&](Cell c) { return neighbour_count(before, c) > 2; })) {
                ++thick_rings;
            }
            const std::vector<Cell> slimmed = slim(skeleton);
            const std::set<Cell> after(slimmed.begin(), slimmed.end());
            // After slimming every cell must have exactly two neighbours, the whole forms one
            // piece, and it encloses exactly one hole.
            for (const Cell& c : slimmed) {
                EXPECT_EQ(neighbour_count(after, c), 2) << radius << " " << width << " at " << c.row << " " << c.col;
            }
            EXPECT_EQ(skeleton_components(PixelSet::from_cells(slimmed)).size(), 1u) << radius << " " << width;
            EXPECT_EQ(holes_of(slimmed, size), 1) << radius << " " << width;
        }
    }
    EXPECT_GE(thick_rings, 9);
}

TEST(Slimming, KeepsPiecesEndsAndHoles) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::uint64_t size = 6 + random() % 30;
        auto thinned = thin_pixel_set(PixelSet::from_cells(random_mask(random, size)), size, size);
        // Masks that thin to nothing are skipped, since there is no skeleton to slim.
        if (!thinned) continue;
        const std::vector<Cell> skeleton = thinned->cells();
        const std::vector<Cell> slimmed = slim(skeleton);
        // Slimming only removes cells; std::includes needs both lists in ascending order.
        EXPECT_TRUE(std::includes(skeleton.begin(), skeleton.end(), slimmed.begin(), slimmed.end())) << round;
        EXPECT_EQ(skeleton_components(PixelSet::from_cells(slimmed)).size(),
                  skeleton_components(*thinned).size()) << round;
        EXPECT_EQ(ends_of(slimmed), ends_of(skeleton)) << round;
        EXPECT_EQ(holes_of(slimmed, size), holes_of(skeleton, size)) << round;
        // A second slimming must leave the result unchanged.
        EXPECT_EQ(slim(slimmed), slimmed) << "slimming twice changes nothing, round " << round;
    }
}

// Cells without a distance read as -1, so a missing entry shows up as a mismatch instead of being
// skipped.
std::vector<double> distances_of(const std::vector<Cell>& mask, std::uint64_t height, std::uint64_t width) {
    const PixelSet set = PixelSet::from_cells(mask);
    // The last argument is the set of cells whose distances are kept; here it is the whole mask.
    const DistanceMap map = distance_transform(set, height, width, set);
    std::vector<double> out;
    for (const Cell& c : mask) out.push_back(map.at(c).value_or(-1.0));
    return out;
}

TEST(DistanceMap, HandCheckedValues) {
    // A mask one cell wide: every cell at 1.
    EXPECT_EQ(distances_of(block(5, 5, 2, 8), 20, 20), std::vector<double>(7, 1.0));
    // A bar five cells high: 1, 2, 3, 2, 1 down the middle column.
    const auto bar = block(2, 6, 2, 12);
    const PixelSet bar_set = PixelSet::from_cells(bar);
    const DistanceMap map = distance_transform(bar_set, 20, 20, bar_set);
    std::vector<double> middle;
    // Column 7 lies mid-bar, so vertical distance to the empty rows 1 and 7 decides each value.
    for (std::uint64_t r = 2; r <= 6; ++r) middle.push_back(*map.at({r, 7}));
    EXPECT_EQ(middle, (std::vector<double>{1, 2, 3, 2, 1}));
    // Only diagonal neighbours outside: sqrt(2).
    std::vector<Cell> plus_hole = block(2, 6, 2, 6);
    std::erase(plus_hole, Cell{3, 3});
    const PixelSet holed = PixelSet::from_cells(plus_hole);
    EXPECT_EQ(*distance_transform(holed, 20, 20, holed).at({4, 4}), 1.4142135623730951);
    // Only the cells asked for.
    const DistanceMap middle_row = distance_transform(bar_set, 20, 20, PixelSet::from_cells(block(4, 4, 2, 12)));
    EXPECT_EQ(middle_row.at({4, 7}), 3.0);
    EXPECT_FALSE(middle_row.at({5, 7}));
    // No entry outside the mask.
    EXPECT_FALSE(map.at({0, 0}));
    EXPECT_FALSE(map.at({1, 7}));
}

// The chamfer sweeps over the whole grid as written.
std::vector<double> plain_distances(const std::vector<Cell>& mask, std::uint64_t height, std::uint64_t width) {
    // Empty squares start at 0 and mask cells at 1e12, which stands for not yet reached.
    std::vector<double> g(height * width, 0.0);
    for (const Cell& c : mask) g[c.row * width + c.col] = 1e12;
    const double d = 1.4142135623730951;
    const auto h = static_cast<std::int64_t>(height), w = static_cast<std::int64_t>(width);
    const auto at = [&](std::int64_t r, std::int64_t c) { return g[static_cast<std::size_t>(r * w + c)]; };
    // The forward pass reads the left, upper-left, upper and upper-right neighbours, the backward
    // pass their mirror images, with cost 1 along an edge and sqrt(2) across a corner. Squares
    // beyond the grid are never read, so the grid's edge does not count as background.
    for (std::int64_t r = 0; r < h; ++r) {
        for (std::int64_t c = 0; c < w; ++c) {
            double& v = g[static_cast<std::size_t>(r * w + c)];
            // Empty squares keep 0 and are never updated.
            if (v == 0) continue;
            if (c > 0) v = std::min(v, at(r, c - 1) + 1);
            if (r > 0 && c > 0) v = std::min(v, at(r - 1, c - 1) + d);
            if (r > 0) v = std::min(v, at(r - 1, c) + 1);
            if (r > 0 && c + 1 < w) v = std::min(v, at(r - 1, c + 1) + d);
        }
    }
    for (std::int64_t r = h - 1; r >= 0; --r) {
        for (std::int64_t c = w - 1; c >= 0; --c) {
            double& v = g[static_cast<std::size_t>(r * w + c)];
            if (v == 0) continue;
            if (c + 1 < w) v = std::min(v, at(r, c + 1) + 1);
            if (r + 1 < h && c + 1 < w) v = std::min(v, at(r + 1, c + 1) + d);
            if (r + 1 < h) v = std::min(v, at(r + 1, c) + 1);
            if (r + 1 < h && c > 0) v = std::min(v, at(r + 1, c - 1) + d);
        }
    }
    std::vector<double> out;
    for (const Cell& c : mask) out.push_back(g[c.row * width + c.col]);
    return out;
}

// The windowed transform must give, cell for cell, the same values as the sweeps over the whole
// grid.
TEST(DistanceMap, WindowMatchesWholeGrid) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::uint64_t size = 6 + random() % 30;
        const std::vector<Cell> mask = random_mask(random, size);
        EXPECT_EQ(distances_of(mask, size, size), plain_distances(mask, size, size)) << "round " << round;
    }
}

TEST(StrokeWidth, FromTextOrSkeleton) {
    // Skeleton distances 1, 1, 2, 2, 2, 3, 3, 3, 3, 9 at scale 1: index 4, width 4.
    const PixelSet skeleton_cells = PixelSet::from_cells(block(10, 10, 1, 10));
    std::vector<double> wanted = {1, 1, 2, 2, 2, 3, 3, 3, 3, 9};
    // A distance map holding exactly those values under the skeleton.
    std::vector<double> values(wanted.rbegin(), wanted.rend());
    const DistanceMap distances(block(10, 10, 1, 10), values);
    struct Case {
        std::string text;
        double scale;
        double width;
    };
    // "auto" at scale 2 halves the result to 2, so the auto width is divided by the scale; numeric
    // text is taken as written whatever the scale, and "inf" is accepted as infinity.
    for (const Case& c : std::vector<Case>{{"auto", 1, 4}, {"auto", 2, 2}, {"2.5", 7, 2.5}, {"1e1", 3, 10},
                                            {"+.5", 1, 0.5}, {"inf", 1, INFINITY}}) {
        auto width = resolve_stroke_width(c.text, skeleton_cells, distances, c.scale);
        ASSERT_TRUE(width) << c.text;
        EXPECT_EQ(*width, c.width) << c.text;
    }
    // Only the exact lowercase "auto" is accepted, with no surrounding spaces or units; zero,
    // negatives, NaN and minus infinity parse but fail the positivity check.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"AUTO", "--stroke-width must be a number or 'auto'"},
        {" auto", "--stroke-width must be a number or 'auto'"},
        {"auto ", "--stroke-width must be a number or 'auto'"},
        {"", "--stroke-width must be a number or 'auto'"},
        {"3px", "--stroke-width must be a number or 'auto'"},
        {"0", "--stroke-width must be greater than zero"},
        {"-1.5", "--stroke-width must be greater than zero"},
        {"nan", "--stroke-width must be greater than zero"},
        {"-inf", "--stroke-width must be greater than zero"},
    };
    for (const auto& [text, message] : failures) {
        auto width = resolve_stroke_width(text, skeleton_cells, distances, 1);
        ASSERT_FALSE(width) << text;
        EXPECT_EQ(width.error().message, message) << text;
    }
    // With an empty distance map there are no skeleton distances to rank, so "auto" fails.
    auto none = resolve_stroke_width("auto", skeleton_cells, DistanceMap(), 1);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "Could not estimate stroke width from skeleton distances");
}

TEST(StrokeWidth, BandIndexForSmallCounts) {
    // n = 1, 2, 3, 10, 20 take the values at index 0, 0, 1, 4, 10.
    for (const auto& [n, index] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{
             {1, 0}, {2, 0}, {3, 1}, {10, 4}, {20, 10}}) {
        // A row of n cells whose distances are 1 to n, so the chosen index i gives a width of 2 *
        // (i + 1) at scale 1.
        const PixelSet skeleton = PixelSet::from_cells(block(5, 5, 1, n));
        std::vector<double> values;
        for (std::uint64_t i = 0; i < n; ++i) values.push_back(static_cast<double>(i + 1));
        auto width = resolve_stroke_width("auto", skeleton, DistanceMap(skeleton.cells(), values), 1);
        ASSERT_TRUE(width);
        EXPECT_EQ(*width, 2.0 * static_cast<double>(index + 1)) << n;
    }
}

}  // namespace
