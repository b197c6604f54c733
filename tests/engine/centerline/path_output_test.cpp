// Chains back to path data: mapping, simplification, straight and smooth
// texts, and the presentation of a result (fit JSON, command-line forms).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "centerline_test_support.h"
#include "centerline/centerline.h"
#include "centerline/chain_path_data.h"
#include "json/json_writer.h"

namespace {

using krelo::centerline::Point;
using namespace krelo::centerline;

TEST(Simplification, RamerDouglasPeucker) {
    struct Case {
        Polyline points;
        double tolerance;
        Polyline kept;
    };
    const Polyline bump = {{0, 0}, {5, 1}, {10, 0}};
    const std::vector<Case> cases = {
        {bump, 2, {{0, 0}, {10, 0}}},
        {bump, 0.5, bump},
        {bump, 0, bump},
        {bump, -1, bump},
        {bump, NAN, bump},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.1, {{0, 0}, {3, 0}}},
        // Closed: the chord has length 0, distances from the first point.
        {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 3, {{0, 0}, {4, 4}, {0, 0}}},
        {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 2, {{0, 0}, {4, 0}, {4, 4}, {0, 0}}},
        // Equal maxima: the first splits, then each half keeps its peak.
        {{{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}}, 1, {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}}},
        {{{0, 0}, {2, 3}, {4, 0}, {6, -3}, {8, 0}}, 2.5, {{0, 0}, {2, 3}, {6, -3}, {8, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(simplify_polyline_rdp(c.points, c.tolerance), c.kept) << c.tolerance;
}

TEST(Simplification, LongChainNeedsNoDeepCallStack) {
    // A zigzag whose every point splits, each split peeling off the last
    // tooth: nested ranges as deep as the chain is long.
    Polyline zigzag;
    for (int i = 0; i < 6000; ++i) zigzag.push_back({static_cast<double>(i), i % 2 == 0 ? 0.0 : 1.0 + i * 1e-6});
    EXPECT_EQ(simplify_polyline_rdp(zigzag, 0.01).size(), zigzag.size());
}

TEST(PathText, StraightAndSmooth) {
    EXPECT_EQ(polyline_to_path_data({{1, 2}, {3.14159, 4}}, 3), "M1 2 L3.142 4");
    EXPECT_EQ(polyline_to_path_data({{-0.0001, 2}}, 3), "M0 2");
    EXPECT_EQ(smooth_polyline_to_path_data({{0, 0}, {10, 0}, {20, 10}}, 3),
              "M0 0 C1.667 0 6.667 -1.667 10 0 C13.333 1.667 18.333 8.333 20 10");
    EXPECT_EQ(smooth_polyline_to_path_data({{0, 0}, {6, 6}}, 0), "M0 0 C1 1 5 5 6 6");
}

TEST(PathText, ClosedAndCornered) {
    const Polyline square = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0}};
    EXPECT_EQ(polyline_to_path_data(square, 3, true), "M0 0 L12 0 L12 12 L0 12 Z");
    // Closed: the neighbours wrap around, so the curve is smooth at its start
    // too (the tangent at (0, 0) runs from (0, 12) to (12, 0)).
    EXPECT_EQ(smooth_polyline_to_path_data(square, 3, {}, true),
              "M0 0 C2 -2 10 -2 12 0 C14 2 14 10 12 12 C10 14 2 14 0 12 C-2 10 -2 2 0 0 Z");
    // Corners everywhere: every piece runs straight.
    EXPECT_EQ(smooth_polyline_to_path_data(square, 3, std::vector<bool>(5, true), true),
              "M0 0 C2 0 10 0 12 0 C12 2 12 10 12 12 C10 12 2 12 0 12 C0 10 0 2 0 0 Z");
    // One corner in an open curve: the pieces on both sides meet at an angle.
    EXPECT_EQ(smooth_polyline_to_path_data({{0, 0}, {6, 0}, {12, 6}, {12, 12}}, 3, {false, false, true, false}),
              "M0 0 C1 0 4 -1 6 0 C8 1 11 5 12 6 C12 7 12 11 12 12");
}

TEST(PathText, SharpTurns) {
    // A right angle of unit steps, kept at its ends and its corner.
    Polyline ell;
    for (int i = 0; i <= 10; ++i) ell.push_back({static_cast<double>(i), 0});
    for (int i = 1; i <= 10; ++i) ell.push_back({10, static_cast<double>(i)});
    EXPECT_EQ(sharp_turns(ell, {0, 10, 20}, 3, false), (std::vector<bool>{false, true, false}));
    // Kept points one step short of the corner on both sides: each is judged
    // by the bend within reach of it, which holds the corner.
    EXPECT_EQ(sharp_turns(ell, {0, 9, 11, 20}, 3, false), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(sharp_turns(ell, {0, 9, 11, 20}, 0.5, false), (std::vector<bool>{false, false, false, false}));
    // A circle of radius 20 kept at every 30 degrees turns 30 degrees there,
    // and only 3 degrees within reach of each point: no corner.
    Polyline circle;
    for (int i = 0; i <= 120; ++i) circle.push_back({20 * std::cos(i * M_PI / 60), 20 * std::sin(i * M_PI / 60)});
    std::vector<std::size_t> every_tenth;
    for (std::size_t i = 0; i <= 120; i += 10) every_tenth.push_back(i);
    EXPECT_EQ(sharp_turns(circle, every_tenth, 1, true), std::vector<bool>(13, false));
    // A closed square judged at its start, which also stands for its end.
    Polyline loop = ell;
    for (int i = 9; i >= 0; --i) loop.push_back({static_cast<double>(i), 10});
    for (int i = 9; i >= 0; --i) loop.push_back({0, static_cast<double>(i)});
    EXPECT_EQ(sharp_turns(loop, {0, 10, 20, 30, 40}, 3, true), std::vector<bool>(5, true));
    EXPECT_EQ(sharp_turns(loop, {0, 10, 20, 30, 40}, 3, false), (std::vector<bool>{false, true, true, true, false}));
}

TEST(PathText, ChainsToPathData) {
    const CenterlineFit fit{10, 20, 2, 16, 100, 100, 0, 0};
    // Cell (16, 16) is the point (10.25, 20.25).
    EXPECT_EQ(raster_to_user_points({{16, 16}, {18, 20}}, fit), (Polyline{{10.25, 20.25}, {12.25, 21.25}}));
    const RasterChain straight = {{16, 16}, {16, 17}, {16, 18}, {16, 19}};
    const RasterChain bent = {{16, 16}, {20, 20}, {16, 24}};
    const RasterChain gentle = {{16, 16}, {16, 23}, {18, 30}};
    const RasterChain ring = {{16, 16}, {16, 17}, {17, 18}, {18, 17}, {18, 16}, {17, 15}, {16, 16}};
    struct Case {
        std::vector<RasterChain> chains;
        double tolerance;
        bool polyline;
        std::string d;
    };
    const std::vector<Case> cases = {
        {{straight}, 0.1, false, "M10.25 20.25 L11.75 20.25"},
        {{straight}, 0, true, "M10.25 20.25 L10.75 20.25 L11.25 20.25 L11.75 20.25"},
        {{bent}, 0, true, "M10.25 20.25 L12.25 22.25 L14.25 20.25"},
        // A right angle is a corner: the curve runs straight into it and out.
        {{bent}, 0, false, "M10.25 20.25 C10.583 20.583 11.917 21.917 12.25 22.25 C12.583 21.917 13.917 20.583 14.25 20.25"},
        // A turn of 45 degrees or less stays smooth.
        {{gentle}, 0, false, "M10.25 20.25 C10.833 20.25 12.583 20.083 13.75 20.25 C14.917 20.417 16.667 21.083 17.25 21.25"},
        {{bent, {{30, 30}}, straight}, 5, false, "M10.25 20.25 L14.25 20.25 M10.25 20.25 L11.75 20.25"},
        // A chain back to its first cell is written closed.
        {{ring}, 0, true, "M10.25 20.25 L10.75 20.25 L11.25 20.75 L10.75 21.25 L10.25 21.25 L9.75 20.75 Z"},
        // So small a loop turns by more than 45 degrees within reach of every
        // point: each piece runs straight.
        {{ring}, 0, false,
         "M10.25 20.25 C10.333 20.25 10.667 20.25 10.75 20.25 C10.833 20.333 11.167 20.667 11.25 20.75 C11.167 "
         "20.833 10.833 21.167 10.75 21.25 C10.667 21.25 10.333 21.25 10.25 21.25 C10.167 21.167 9.833 20.833 9.75 "
         "20.75 C9.833 20.667 10.167 20.333 10.25 20.25 Z"},
    };
    for (const auto& c : cases) {
        auto d = chains_to_path_data(c.chains, fit, c.tolerance, c.polyline, 3);
        ASSERT_TRUE(d);
        EXPECT_EQ(*d, c.d);
    }
    for (const auto& none : std::vector<std::vector<RasterChain>>{{}, {{{5, 5}}, {{7, 7}}}}) {
        auto d = chains_to_path_data(none, fit, 1, false, 3);
        ASSERT_FALSE(d);
        EXPECT_EQ(d.error().message, "No centerline paths survived simplification");
    }
}

TEST(ResultOutput, FitJsonAndCommandForms) {
    const CenterlineFit fit{0, 0, 2, 16, 234, 114, 200, 80};
    EXPECT_EQ(krelo::json::write_compact(centerline_fit_to_json(fit)),
              "{\"height\":114,\"min_x\":0.0,\"min_y\":0.0,\"pad\":16,\"scale\":2.0,\"width\":234}");
    EXPECT_EQ(krelo::json::write_compact(centerline_fit_to_json({NAN, -INFINITY, 0.5, 8, 18, 18, 0, 0})),
              "{\"height\":18,\"min_x\":null,\"min_y\":null,\"pad\":8,\"scale\":0.5,\"width\":18}");

    const CenterlineResult result{"M1 2 L3 4", 2.5, fit};
    CenterlineOptionsCore options;
    const std::string element =
        "<path style=\"fill: none; stroke-linecap: round; stroke-width: 2.5px; stroke-linejoin: round;\" "
        "d=\"M1 2 L3 4\"/>";
    struct Case {
        std::string emit;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"d", "M1 2 L3 4"},
        {"path", element},
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 101 41\">" + element + "</svg>"},
        {"D", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 101 41\">" + element + "</svg>"},
        {"Path", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 101 41\">" + element + "</svg>"},
    };
    for (const auto& c : cases) {
        options.emit = c.emit;
        EXPECT_EQ(format_centerline_output(result, options), c.text) << c.emit;
    }
    // Option texts and path data are escaped.
    options.emit = "path";
    options.linecap = "\"><x";
    options.linejoin = "a&b";
    options.decimals = 0;
    EXPECT_EQ(format_centerline_output({"M1 2 \"<&>", 2.5, fit}, options),
              "<path style=\"fill: none; stroke-linecap: &quot;&gt;&lt;x; stroke-width: 3px; "
              "stroke-linejoin: a&amp;b;\" d=\"M1 2 &quot;&lt;&amp;&gt;\"/>");
}

}  // namespace
