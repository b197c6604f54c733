// The raster fit, the mapping and the even-odd fill.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "centerline_test_support.h"
#include "centerline/outline_reader.h"
#include "centerline/raster_fit.h"
#include "centerline/scanline_fill.h"

namespace {

using centerline_test::block;

using krelo::centerline::Point;
using krelo::centerline::Cell;
using krelo::centerline::CenterlineFit;
using krelo::centerline::fill_subpaths_even_odd;
using krelo::centerline::fit_centerline_raster;
using krelo::centerline::flatten_outline_path;
using krelo::centerline::map_subpaths_to_raster;
using krelo::centerline::PixelSet;
using krelo::centerline::Polyline;

std::vector<Polyline> outline(const std::string& d) {
    auto r = flatten_outline_path(d, 24);
    EXPECT_TRUE(r) << d;
    return r ? *r : std::vector<Polyline>{};
}

TEST(RasterFit, Examples) {
    struct Case {
        std::string d;
        double scale;
        std::uint64_t max_size;
        CenterlineFit fit;  // min_x, min_y, scale, pad, width, height, extent cols, extent rows
    };
    const std::vector<Case> cases = {
        {"M0 0 L100 0 L100 40 L0 40 Z", 2, 1600, {0, 0, 2, 16, 234, 114, 200, 80}},
        // max_size lowers the scale: 1600 / 4000.
        {"M0 0 L4000 0 L4000 10 Z", 2, 1600, {0, 0, 0.4, 8, 1618, 22, 1600, 4}},
        {"M0 0 L4000 0 L4000 10 Z", 2, 0, {0, 0, 2, 16, 8034, 54, 8000, 20}},
        // A lone point stretches the box.
        {"M0 0 L100 0 L100 10 L0 10 Z M500 500", 1, 0, {0, 0, 1, 8, 518, 518, 500, 500}},
        // Extents below 1 count as 1; pad grows with the scale.
        {"M-3 -4 L-3 -4.5", 10, 1600, {-3, -4.5, 10, 80, 172, 172, 10, 10}},
        // The largest scale on a tiny outline: capped by max_size.
        {"M0 0 L1 0 L1 1 Z", std::numeric_limits<double>::max(), 1600, {0, 0, 1600, 12800, 27202, 27202, 1600, 1600}},
    };
    for (const auto& c : cases) {
        auto fit = fit_centerline_raster(outline(c.d), c.scale, c.max_size);
        ASSERT_TRUE(fit) << c.d << ": " << fit.error().message;
        EXPECT_EQ(*fit, c.fit) << c.d;
    }
}

TEST(RasterFit, Refusals) {
    const auto square = outline("M0 0 L10 0 L10 10 Z");
    for (double scale : {0.0, -1.0, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        auto fit = fit_centerline_raster(square, scale, 1600);
        ASSERT_FALSE(fit) << scale;
        EXPECT_EQ(fit.error().message, "--scale must be greater than zero") << scale;
    }
    // Beyond the cell budget, also when the extent is infinite.
    const std::vector<std::pair<std::string, double>> too_large = {
        {"M0 0 L10000 0 L10000 10000 Z", 1.0},
        {"M0 0 L1 0 L1 1 Z", 1e300},
        {"M0 0 L1e999 0 L0 1 Z", 1.0},
    };
    for (const auto& [d, scale] : too_large) {
        auto fit = fit_centerline_raster(outline(d), scale, 0);
        ASSERT_FALSE(fit) << d;
        EXPECT_TRUE(fit.error().message.starts_with("Raster too large: the outlines span ")) << fit.error().message;
        EXPECT_TRUE(fit.error().message.ends_with(" cells (limit 67108864 cells); lower --scale or --max-size"));
    }
    EXPECT_EQ(fit_centerline_raster(outline("M0 0 L10000 0 L10000 10000 Z"), 1.0, 0).error().message,
              "Raster too large: the outlines span 10000 by 10000 cells (limit 67108864 cells); lower --scale or "
              "--max-size");
    // With max_size an infinite extent gives scale 0: a fit, then an empty mask.
    auto infinite = fit_centerline_raster(outline("M0 0 L1e999 0 L0 1 Z"), 2.0, 1600);
    ASSERT_TRUE(infinite);
    EXPECT_EQ(infinite->scale, 0.0);
}

TEST(RasterFit, MappingDropsShortSubpaths) {
    auto subpaths = outline("M1 2 L3 2 M9 9 M1 2 L1 4");
    auto fit = fit_centerline_raster(subpaths, 2, 1600);
    ASSERT_TRUE(fit);
    map_subpaths_to_raster(subpaths, *fit);
    EXPECT_EQ(subpaths, (std::vector<Polyline>{{{16, 16}, {20, 16}}, {{16, 16}, {16, 20}}}));
}

std::vector<Cell> fill(const std::vector<Polyline>& subpaths, std::uint64_t width = 40, std::uint64_t height = 40) {
    auto mask = fill_subpaths_even_odd(subpaths, width, height);
    EXPECT_TRUE(mask);
    return mask ? mask->cells() : std::vector<Cell>{};
}

TEST(ScanlineFill, EvenOddRule) {
    // A closed square fills the cells whose centres it holds, edges included.
    EXPECT_EQ(fill({{{2, 3}, {6, 3}, {6, 5}, {2, 5}, {2, 3}}}), block(3, 4, 2, 5));
    // Without the closing point there is one crossing per row: nothing.
    EXPECT_TRUE(fill({{{2, 3}, {6, 3}, {6, 5}, {2, 5}}}).empty());
    // A nested square is a hole.
    auto frame = fill({{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}}});
    auto expected = block(0, 7, 0, 7);
    std::erase_if(expected, [](Cell c) { return c.row >= 2 && c.row <= 5 && c.col >= 2 && c.col <= 5; });
    EXPECT_EQ(frame, expected);
    // Centres exactly on the crossings belong to the span: [1.5, 3.5] holds columns 1 to 3.
    EXPECT_EQ(fill({{{1.5, 0}, {3.5, 0}, {3.5, 1}, {1.5, 1}, {1.5, 0}}}), block(0, 0, 1, 3));
    // A span narrower than a cell centre's spacing may hold no centre.
    EXPECT_TRUE(fill({{{1.6, 0}, {2.4, 0}, {2.4, 1}, {1.6, 1}, {1.6, 0}}}).empty());
    // Clipped to the grid.
    EXPECT_EQ(fill({{{-5, -5}, {50, -5}, {50, 2}, {-5, 2}, {-5, -5}}}, 3, 40), block(0, 1, 0, 2));
}

TEST(ScanlineFill, WindowIsTheFilledBoxPlusOne) {
    auto mask = fill_subpaths_even_odd({{{10, 20}, {14, 20}, {14, 22}, {10, 22}, {10, 20}}}, 1000, 1000);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->window().row0, 19);
    EXPECT_EQ(mask->window().col0, 9);
    EXPECT_EQ(mask->window().rows, 4u);
    EXPECT_EQ(mask->window().cols, 6u);
    EXPECT_EQ(mask->size(), 8u);
}

TEST(ScanlineFill, CrossingBudget) {
    // 67999 edges each spanning 1000 rows: past the budget, refused before filling.
    Polyline zigzag;
    for (int i = 0; i < 34000; ++i) {
        zigzag.push_back({static_cast<double>(i), 0.5});
        zigzag.push_back({static_cast<double>(i), 1000.5});
    }
    auto refused = fill_subpaths_even_odd({zigzag}, 20000, 1002);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Outline is too complex to fill: more than 67108864 edge crossings");
}

}  // namespace
