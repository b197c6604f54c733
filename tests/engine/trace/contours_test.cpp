// Regions and contours: 4-connected splitting and its order, boundary
// following (clockwise outlines, anticlockwise holes, the way taken where
// cells touch diagonally), straight-run reduction and the path data text.
#include "trace/contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "trace/regions.h"
#include "trace_test_support.h"

namespace krelo::trace {
namespace {

using namespace testing;

// Exact mode keeps distinct colours from being merged by quantizing. The grouping is moved into
// split_4_connected, so the map owns it.
RegionMap regions_of(const ImageCore& image) {
    TraceOptionsCore options;
    options.mode = "exact";
    Result<ColorGroups> groups = group_pixels_by_color(image, options);
    EXPECT_TRUE(groups);
    return split_4_connected(std::move(*groups));
}

// Path data of every region, region after region (all one colour).
std::string traced(const std::vector<std::string_view>& rows, double scale = 1, std::size_t decimals = 3) {
    // All cells share one colour, so regions differ only in connectivity. Every region goes
    // through one writer into one string, so the subpaths follow one another, separated by spaces.
    const RegionMap map = regions_of(image_from_rows(rows));
    ContourTracer tracer(map);
    std::string out;
    PathDataWriter writer(out, scale, decimals);
    // Regions are traced in index order, which is the row-major order of their first cells.
    for (std::uint32_t r = 0; r < map.region_count(); ++r) tracer.append_path(r, writer);
    return out;
}

// Coordinates are cell corners, x by column and y by row, so the cell at row r, column c spans (c,
// r) to (c+1, r+1). An outline starts at the top-left corner of its region's first cell and turns
// clockwise on screen, with y going down. A hole starts at its own top-left corner and goes down
// first.
TEST(Contours, TracesOutlinesAndHoles) {
    const struct {
        const char* name;
        std::vector<std::string_view> rows;
        std::string path;
    } cases[] = {
        {"one cell", {"k"}, "M0 0 L1 0 L1 1 L0 1 Z"},
        {"two cells in a row", {"kk"}, "M0 0 L2 0 L2 1 L0 1 Z"},
        {"a ring: outline clockwise, hole anticlockwise", {"kkk", "k.k", "kkk"},
         "M0 0 L3 0 L3 3 L0 3 Z M1 1 L1 2 L2 2 L2 1 Z"},
        {"diagonal touch inside one region: the vertex is passed twice", {"kkk", "k.k", ".kk"},
         "M0 0 L3 0 L3 3 L1 3 L1 2 L2 2 L2 1 L1 1 L1 2 L0 2 Z"},
        {"diagonal touch between two regions", {"k.", ".k"}, "M0 0 L1 0 L1 1 L0 1 Z M1 1 L2 1 L2 2 L1 2 Z"},
        {"diagonal touch the other way", {".k", "k."}, "M1 0 L2 0 L2 1 L1 1 Z M0 1 L1 1 L1 2 L0 2 Z"},
        {"an L shape", {"k.", "kk"}, "M0 0 L1 0 L1 1 L2 1 L2 2 L0 2 Z"},
        {"a hole touching the outside at a corner: the later edge leads down", {"kkk", "k.k", "kk."},
         "M0 0 L3 0 L3 2 L2 2 L2 3 L0 3 Z M1 1 L1 2 L2 2 L2 1 Z"},
        {"two holes, top-most first", {"kkkk", "k.kk", "kkkk", "kk.k", "kkkk"},
         "M0 0 L4 0 L4 5 L0 5 Z M1 1 L1 2 L2 2 L2 1 Z M2 3 L2 4 L3 4 L3 3 Z"},
        {"a region inside another's hole comes after it", {"kkkkk", "k...k", "k.k.k", "k...k", "kkkkk"},
         "M0 0 L5 0 L5 5 L0 5 Z M1 1 L1 4 L4 4 L4 1 Z M2 2 L3 2 L3 3 L2 3 Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(traced(c.rows), c.path) << c.name;
}

// Scale multiplies every coordinate, and decimals caps the digits after the point, with trailing
// zeros and a bare point dropped. 3 × 1/3 prints 1, 1/3 prints 0.33 and 0.5 keeps its one digit.
// No contours give empty text.
TEST(Contours, ScalesAndRoundsCoordinates) {
    EXPECT_EQ(traced({"kk"}, 2), "M0 0 L4 0 L4 2 L0 2 Z");
    EXPECT_EQ(traced({"kk"}, 0.5), "M0 0 L1 0 L1 0.5 L0 0.5 Z");
    EXPECT_EQ(traced({"kkk"}, 1.0 / 3.0, 2), "M0 0 L1 0 L1 0.33 L0 0.33 Z");
    EXPECT_EQ(pixel_contours_to_path_data({}, 1, 3), "");
}

TEST(Contours, SplitsInRowMajorOrderOfFirstCells) {
    // Regions of red and green interleave; each group's regions keep the
    // order of their first cells.
    const RegionMap map = regions_of(image_from_rows({".rg", "rrg", "g.r"}));
    // The red cells (0,1), (1,0) and (1,1) join through (1,1), and the green (0,2) and (1,2) form
    // one region. (2,0) and (2,2) have no edge-sharing neighbour of their colour, so there are
    // four regions.
    ASSERT_EQ(map.region_count(), 4u);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> first_cells = {{0, 1}, {0, 2}, {2, 0}, {2, 2}};
    for (std::uint32_t r = 0; r < 4; ++r) {
        // The front of boundary_cells is the region's first cell in row-major order, turned back
        // into row and column by cell_at.
        const Cell first = map.cell_at(map.boundary_cells(r).front());
        EXPECT_EQ(std::make_pair(first.row, first.column), first_cells[r]) << r;
    }
    EXPECT_EQ(map.cell_count(0), 3u);
    EXPECT_EQ(map.cell_count(1), 2u);
    // Regions 0 and 3 are both red, so they share a group; region 1 is green.
    EXPECT_EQ(map.group_of(0), map.group_of(3));
    EXPECT_NE(map.group_of(0), map.group_of(1));
}

// The regions of each group, found by growing each from the first remaining
// cell breadth first (up, down, left, right), as lists of row-major cell
// indexes in discovery order; compared with the two-pass labelling on noisy
// images full of diagonal touches, holes and long chains.
TEST(Contours, SplitMatchesGrowingEachRegionFromItsFirstCell) {
    // A linear congruential generator with a fixed seed uses the high bits of each state, so every
    // run builds the same forty images.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 40; ++round) {
        // Each side is 1 to 24 cells long.
        const std::size_t w = 1 + next() % 24, h = 1 + next() % 24;
        std::vector<std::string> rows(h, std::string(w, '.'));
        for (std::string& row : rows) {
            // Even rounds draw only 'r' and 'g', so every cell is visible. Odd rounds add 'k' and
            // the transparent '.', giving gaps, holes and diagonal touches.
            for (char& ch : row) ch = "rgk."[next() % (round % 2 ? 4 : 2)];
        }
        const std::vector<std::string_view> views(rows.begin(), rows.end());
        const ImageCore image = image_from_rows(views);
        TraceOptionsCore options;
        options.mode = "exact";
        Result<ColorGroups> groups = group_pixels_by_color(image, options);
        // Only an image with no visible cell is refused, and that can happen only in an odd round.
        if (!groups) continue;  // all transparent
        // cell_group is copied here because the grouping is moved into the splitter on the next
        // line.
        const std::vector<std::uint32_t> group(groups->cell_group.begin(), groups->cell_group.end());
        const RegionMap map = split_4_connected(std::move(*groups));

        std::vector<bool> remaining(w * h);
        for (std::size_t i = 0; i < w * h; ++i) remaining[i] = group[i] != ColorGroups::kNoGroup;
        std::vector<std::vector<std::uint32_t>> expected;
        for (std::size_t first = 0; first < w * h; ++first) {
            if (!remaining[first]) continue;
            remaining[first] = false;
            std::vector<std::uint32_t> region{static_cast<std::uint32_t>(first)};
            for (std::size_t head = 0; head < region.size(); ++head) {
                const std::size_t at = region[head], r = at / w, c = at % w;
                // A neighbour off the grid is replaced by the cell itself. That cell is already
                // marked as not remaining, so it is skipped.
                const std::size_t neighbours[4] = {r > 0 ? at - w : at, r + 1 < h ? at + w : at, c > 0 ? at - 1 : at,
                                                   c + 1 < w ? at + 1 : at};
                for (std::size_t n : neighbours) {
                    if (remaining[n] && group[n] == group[first]) {
                        remaining[n] = false;
                        region.push_back(static_cast<std::uint32_t>(n));
                    }
                }
            }
            // Sorting puts the smallest index, the region's first row-major cell, at the front for
            // the boundary_cells comparison.
            std::sort(region.begin(), region.end());
            expected.push_back(region);
        }
        // Regions must come in the reference's order, found by scanning first cells row by row.
        // Each must hold the same cells with the same group.
        ASSERT_EQ(map.region_count(), expected.size()) << round;
        for (std::uint32_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(map.group_of(r), group[expected[r].front()]);
            EXPECT_EQ(map.cell_count(r), expected[r].size());
            for (std::uint32_t index : expected[r]) ASSERT_TRUE(map.in_region(index / w, index % w, r)) << round;
            EXPECT_EQ(map.boundary_cells(r).front(), expected[r].front());
        }
    }
}

TEST(Contours, ReducesStraightRunsOfOpenAndClosedLoops) {
    // A closed contour repeats its first point at the end. (1,0) and (1,1) sit inside straight
    // runs and are removed, while the corners stay.
    Contour closed{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}};
    reduce_straight_runs(closed);
    EXPECT_EQ(closed, (Contour{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}));
    Contour open{{0, 0}, {1, 0}, {2, 0}, {2, 1}};  // (0, 0) and (2, 1) are neighbours when taken cyclically
    // Without the closing point, only (1,0) is removed and both ends stay.
    reduce_straight_runs(open);
    EXPECT_EQ(open, (Contour{{0, 0}, {2, 0}, {2, 1}}));
}

// A large checkerboard: every cell is a region of its own, traced once.
TEST(Contours, CheckerboardGivesOneSquarePerCell) {
    // Cells alternate 'r' and 'k', so no two cells of one colour share an edge and each of the
    // 4096 cells is a region. Each traces to one contour of five points: four corners and the
    // repeated start, as with the closed contour above.
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (std::size_t r = 0; r < 64; ++r) {
        for (std::size_t c = 0; c < 64; ++c) rows[r][c] = (r + c) % 2 ? 'k' : 'r';
    }
    const std::vector<std::string_view> views(rows.begin(), rows.end());
    const RegionMap map = regions_of(image_from_rows(views));
    ASSERT_EQ(map.region_count(), 64u * 64u);
    ContourTracer tracer(map);
    for (std::uint32_t r = 0; r < map.region_count(); ++r) {
        const std::vector<Contour> contours = tracer.trace(r);
        ASSERT_EQ(contours.size(), 1u);
        ASSERT_EQ(contours[0].size(), 5u);
    }
}

}  // namespace
}  // namespace krelo::trace
