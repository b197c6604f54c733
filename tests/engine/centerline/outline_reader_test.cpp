// The outline reader: subpaths, implicit line-tos, relative points,
// flattening counts, arcs, leftover arguments, failures and budgets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "centerline/outline_reader.h"

namespace {

using krelo::centerline::Point;
using krelo::centerline::flatten_outline_path;
using krelo::centerline::kMaxOutlinePoints;
using krelo::centerline::Polyline;
using krelo::centerline::push_distinct_point;

std::vector<Polyline> read_ok(const std::string& d, std::uint64_t samples = 24) {
    auto r = flatten_outline_path(d, samples);
    EXPECT_TRUE(r) << d << ": " << (r ? "" : r.error().message);
    return r ? *r : std::vector<Polyline>{};
}

std::string message_of(const std::string& d, std::uint64_t samples = 24) {
    auto r = flatten_outline_path(d, samples);
    return r ? "<ok>" : r.error().message;
}

TEST(OutlineReader, PolygonsAndSubpaths) {
    struct Case {
        std::string d;
        std::vector<Polyline> subpaths;
    };
    const std::vector<Case> cases = {
        {"M0 0 10 0 10 10 0 10 Z", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
        {"m 10 10 20 0", {{{10, 10}, {30, 10}}}},
        {"M0 0 H10 H10", {{{0, 0}, {10, 0}}}},
        {"M1 1 h2 v3 H0 V-1", {{{1, 1}, {3, 1}, {3, 4}, {0, 4}, {0, -1}}}},
        // Z appends the start and drawing continues the same subpath.
        {"M0 0 L4 0 Z L0 4", {{{0, 0}, {4, 0}, {0, 0}, {0, 4}}}},
        // Each M begins a subpath; lone points still form one.
        {"M0 0 L1 0 M5 5 m1 1 l1 0", {{{0, 0}, {1, 0}}, {{5, 5}}, {{6, 6}, {7, 6}}}},
        // Relative coordinates after Z start from the subpath start.
        {"M2 2 l3 0 z l0 3", {{{2, 2}, {5, 2}, {2, 2}, {2, 5}}}},
        // Points within 1e-9 of the last one are not appended.
        {"M0 0 L0 0.0000000001 L1 0", {{{0, 0}, {1, 0}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_ok(c.d), c.subpaths) << c.d;
}

TEST(OutlineReader, Failures) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "No SVG path tokens found"},
        {" ,\t#", "No SVG path tokens found"},
        {"10 10 L 5 5", "Path data must begin with a command"},
        {"M 5 L 1 1", "M command requires x y"},
        {"M 5", "M command requires x y"},
        {"B 1 2", "Unsupported path command: B"},
        {"M0 0 b 1 2", "Unsupported path command: b"},
        {"M0 0 L 1 - 2", "Invalid numeric token: -"},
        {"M0 0 A 1 1 0 2 0 5 5", "Arc command large-arc-flag must be 0 or 1"},
        {"M0 0 A 1 1 0 0 0 5", "Unexpected end of path data"},
        {"M0 0 A 1 1 0 0 L", "Arc command requires sweep-flag"},
        {"M0 0 A 1 L", "ry requires a number"},
        {"Z", "<ok>"},
        {"M0 0 1", "Expected a command after L, found number: 1"},
        {"m0 0 1", "Expected a command after l, found number: 1"},
        {"M0 0 L1 1 2", "Expected a command after L, found number: 2"},
        {"M0 0 C1 1 2 2 3", "Expected a command after C, found number: 1"},
        {"M0 0 S1 1 2", "Expected a command after S, found number: 1"},
        {"M0 0 Q1 1 2", "Expected a command after Q, found number: 1"},
        {"M0 0 T1", "Expected a command after T, found number: 1"},
        {"M0 0 Z 5 5", "Expected a command after Z, found number: 5"},
    };
    for (const auto& [d, message] : cases) EXPECT_EQ(message_of(d), message) << d;
    // Only Z: the start point (0, 0) is drawn.
    EXPECT_EQ(read_ok("Z"), (std::vector<Polyline>{{{0, 0}}}));
}

TEST(OutlineReader, CurvePieceCounts) {
    // (path, curve_samples, points after the start)
    struct Case {
        std::string d;
        std::uint64_t samples;
        std::size_t pieces;
    };
    const std::vector<Case> cases = {
        {"M0 0 C0 0 0 0 1 0", 24, 4},           // short: at least 4
        {"M0 0 C0 100 100 100 100 0", 24, 24},  // 300 / 8 = 38, capped by curve_samples
        {"M0 0 C0 100 100 100 100 0", 1000, 38},
        {"M0 0 C0 10000 10000 10000 10000 0", 1000, 160},
        {"M0 0 C0 100 100 100 100 0", 0, 4},
        {"M0 0 Q50 100 100 0", 100, 28},  // 2 * 111.8 / 8 = 27.95
        {"M0 0 A100 100 0 0 1 200 0", 1000, 40},  // pi * 100 / 8 = 39.3
        {"M0 0 A100 100 0 0 1 200 0", 5, 20},     // capped by 4 * curve_samples
        {"M0 0 A100 100 0 0 1 200 0", 0, 4},
        {"M0 0 A10000 10000 0 0 1 20000 0", 1000, 240},
        {"M0 0 A1 1 0 0 1 2 0", 18446744073709551615u, 4},  // 4 * samples saturates
    };
    for (const auto& c : cases) {
        auto subpaths = read_ok(c.d, c.samples);
        ASSERT_EQ(subpaths.size(), 1u) << c.d;
        EXPECT_EQ(subpaths[0].size(), c.pieces + 1) << c.d << " samples " << c.samples;
    }
}

TEST(OutlineReader, CurvePointsAndReflections) {
    // A quarter of the flattened points of a symmetric cubic.
    const auto cubic = read_ok("M0 0 C0 4 4 4 4 0", 4)[0];
    ASSERT_EQ(cubic.size(), 5u);
    EXPECT_DOUBLE_EQ(cubic[2].x, 2.0);
    EXPECT_DOUBLE_EQ(cubic[2].y, 3.0);
    EXPECT_EQ(cubic[4], (Point{4, 0}));
    // S reflects the last cubic's second control point; after another
    // command it starts at the current point.
    EXPECT_EQ(read_ok("M0 0 C0 4 4 4 4 0 S8 -4 8 0", 4), read_ok("M0 0 C0 4 4 4 4 0 C4 -4 8 -4 8 0", 4));
    EXPECT_EQ(read_ok("M0 0 C0 4 4 4 4 0 L4 0 S8 -4 8 0", 4), read_ok("M0 0 C0 4 4 4 4 0 C4 0 8 -4 8 0", 4));
    EXPECT_EQ(read_ok("M0 0 Q2 4 4 0 T8 0", 4), read_ok("M0 0 Q2 4 4 0 Q6 -4 8 0", 4));
    EXPECT_EQ(read_ok("M0 0 Q2 4 4 0 t4 0", 4), read_ok("M0 0 Q2 4 4 0 Q6 -4 8 0", 4));
    // A C with no group leaves the mark of the cubic before it.
    EXPECT_EQ(read_ok("M0 0 C0 4 4 4 4 0 C S8 -4 8 0", 4), read_ok("M0 0 C0 4 4 4 4 0 C4 -4 8 -4 8 0", 4));
}

TEST(OutlineReader, Arcs) {
    // A degenerate arc (radius 0) is a straight line to its end point.
    EXPECT_EQ(read_ok("M0 0 A0 5 0 0 1 10 0"), (std::vector<Polyline>{{{0, 0}, {10, 0}}}));
    // A half circle: its points lie on the circle and it ends at the end point.
    const auto half = read_ok("M0 0 a5 5 0 0 1 10 0", 0)[0];
    ASSERT_EQ(half.size(), 5u);
    for (const Point& p : half) EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5.0, 1e-9);
    EXPECT_NEAR(half[2].y, -5.0, 1e-9);  // sweep 1 from (0,0) to (10,0) passes above
    EXPECT_NEAR(half.back().x, 10.0, 1e-9);
    // Packed flags and several arcs after one letter.
    EXPECT_EQ(read_ok("M0 0 A5 5 0 0110 0 5 5 0 0 1 20 0", 0)[0].size(), 9u);
}

TEST(OutlineReader, HugeValuesStayBounded) {
    // Infinite coordinates read as numbers; the reader still ends.
    EXPECT_EQ(read_ok("M0 0 L1e999 0 L0 1")[0].size(), 3u);
    EXPECT_LE(read_ok("M0 0 C1e308 1e308 -1e308 1e308 1e999 0", 1000)[0].size(), 161u);
    // NaN points (inf - inf) never follow another point.
    EXPECT_EQ(read_ok("M1e999 0 l-1e999 0 L5 5"), (std::vector<Polyline>{{{INFINITY, 0}, {5, 5}}}));
}

TEST(OutlineReader, PointBudget) {
    // Each of these curves asks for 160 points (its control polygon is
    // infinite) but appends none (they are all NaN): the budget bounds the
    // work too, and the test stays small.
    const std::size_t curves = kMaxOutlinePoints / 160 + 1;
    std::string d = "M0 0";
    d.reserve(curves * 22 + 8);
    for (std::size_t i = 0; i + 1 < curves; ++i) d += " C1e999 0 -1e999 0 0 0";
    EXPECT_EQ(message_of(d + " L1 1", 1000), "<ok>");
    EXPECT_EQ(message_of(d + " C1e999 0 -1e999 0 0 0 L1 1", 1000),
              "Outline has more than 8388608 points after flattening");
}

TEST(OutlineReader, PushDistinctPoint) {
    Polyline p;
    push_distinct_point(p, {0, 0});
    push_distinct_point(p, {1e-10, 0});
    push_distinct_point(p, {NAN, 0});
    push_distinct_point(p, {2e-9, 0});
    EXPECT_EQ(p, (Polyline{{0, 0}, {2e-9, 0}}));
}

}  // namespace
