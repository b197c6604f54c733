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

TEST(PathText, ChainsToPathData) {
    const CenterlineFit fit{10, 20, 2, 16, 100, 100, 0, 0};
    // Cell (16, 16) is the point (10.25, 20.25).
    EXPECT_EQ(raster_to_user_points({{16, 16}, {18, 20}}, fit), (Polyline{{10.25, 20.25}, {12.25, 21.25}}));
    const RasterChain straight = {{16, 16}, {16, 17}, {16, 18}, {16, 19}};
    const RasterChain bent = {{16, 16}, {20, 20}, {16, 24}};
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
        {{bent}, 0, false, "M10.25 20.25 C10.583 20.583 11.583 22.25 12.25 22.25 C12.917 22.25 13.917 20.583 14.25 20.25"},
        {{bent, {{30, 30}}, straight}, 5, false, "M10.25 20.25 L14.25 20.25 M10.25 20.25 L11.75 20.25"},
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
