// Shape builders and the default float display in their templates.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pathdata/finite_geometry.h"
#include "pathdata/shape_builders.h"

namespace krelo::pathdata {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Unwraps a builder result. On failure it reports the error message as a test failure and returns
// "<error>", so the comparison that follows fails too.
std::string ok(const Result<std::string>& r) {
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return r ? *r : "<error>";
}

// The arguments are x, y, width, height, rx, an optional ry, the precision and a flag that, when
// true, drops the spaces before command letters. A negative or NaN rx gives the plain four-corner
// rectangle.
TEST(RectToPathData, PlainAndRounded) {
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 5, 0, std::nullopt, 4, false)), "M0 0 L10 0 L10 5 L0 5 Z");
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 5, 0, std::nullopt, 4, true)), "M0 0L10 0L10 5L0 5Z");
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 5, -5, std::nullopt, 4, false)), "M0 0 L10 0 L10 5 L0 5 Z");
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 5, kNaN, std::nullopt, 4, false)), "M0 0 L10 0 L10 5 L0 5 Z");
    // rx 8 clamps to 5, the missing ry follows it and clamps to 2.
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 4, 8, std::nullopt, 3, false)),
              "M5 0 L5 0 C7.761 0 10 0.895 10 2 L10 2 C10 3.105 7.761 4 5 4 L5 4 "
              "C2.239 4 0 3.105 0 2 L0 2 C0 0.895 2.239 0 5 0 Z");
    // rx 3 fits the width, and the missing ry follows it and clamps to half the height, 2. Each
    // corner curve puts its control points about 0.5523 of the radius from the tangent point: 7 +
    // 3 × 0.5523 is written 8.657.
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 4, 3, std::nullopt, 3, false)),
              "M3 0 L7 0 C8.657 0 10 0.895 10 2 L10 2 C10 3.105 8.657 4 7 4 L3 4 "
              "C1.343 4 0 3.105 0 2 L0 2 C0 0.895 1.343 0 3 0 Z");
    // One radius 0: the corner curves collapse in that direction.
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 10, 0, 3, 2, false)),
              "M0 0 L10 0 C10 0 10 1.34 10 3 L10 7 C10 8.66 10 10 10 10 L0 10 "
              "C0 10 0 8.66 0 7 L0 3 C0 1.34 0 0 0 0 Z");
    // At precision 2, 8 + 2 × 0.5523 = 9.1046 is written 9.1, and the corners flatten in y.
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 10, 10, 2, 0, 2, false)),
              "M2 0 L8 0 C9.1 0 10 0 10 0 L10 10 C10 10 9.1 10 8 10 L2 10 "
              "C0.9 10 0 10 0 10 L0 0 C0 0 0.9 0 2 0 Z");
}

// A zero width or height gives an empty string, not an error. A negative side fails even when the
// other side is zero, and a NaN coordinate fails with the shared non-finite message.
TEST(RectToPathData, SizesAndErrors) {
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 0, 5, 0, std::nullopt, 4, false)), "");
    EXPECT_EQ(ok(rect_to_path_data(0, 0, 5, 0, 0, std::nullopt, 4, false)), "");
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{-1, 5}, {5, -1}, {-1, 0}, {0, -1}}) {
        const auto r = rect_to_path_data(0, 0, w, h, 0, std::nullopt, 4, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, "rect width and height must be non-negative");
    }
    const auto nan_x = rect_to_path_data(kNaN, 0, 5, 5, 0, std::nullopt, 4, false);
    ASSERT_FALSE(nan_x);
    EXPECT_EQ(nan_x.error().message, kNonFiniteNumberMessage);
}

// The arguments are cx, cy, rx, ry, the precision and the compact flag. The path starts at (cx, cy
// - ry) and draws four cubic quarters. At precision 20 the control offset shows in full,
// 0.5522847498... times each radius.
TEST(EllipsePathData, QuarterArcs) {
    EXPECT_EQ(ok(ellipse_path_data(0, 0, 10, 5, 20, false)),
              "M0 -5 C5.52284749830793586511 -5 10 -2.76142374915396793256 10 0 "
              "C10 2.76142374915396793256 5.52284749830793586511 5 0 5 "
              "C-5.52284749830793586511 5 -10 2.76142374915396793256 -10 0 "
              "C-10 -2.76142374915396793256 -5.52284749830793586511 -5 0 -5 Z");
    // The compact form at precision 1 uses the minus sign as the only separator, as in "M0-5".
    EXPECT_EQ(ok(ellipse_path_data(0, 0, 10, 5, 1, true)),
              "M0-5C5.5-5 10-2.8 10 0C10 2.8 5.5 5 0 5C-5.5 5-10 2.8-10 0C-10-2.8-5.5-5 0-5Z");
    // A zero radius gives an empty string. A negative radius fails, and so do a NaN radius and an
    // infinite centre.
    EXPECT_EQ(ok(ellipse_path_data(0, 0, 10, 0, 4, false)), "");
    for (const auto& [rx, ry] : std::vector<std::pair<double, double>>{{-1, 5}, {5, -1}, {0, -1}}) {
        const auto r = ellipse_path_data(0, 0, rx, ry, 4, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, "ellipse radii must be non-negative");
    }
    EXPECT_FALSE(ellipse_path_data(0, 0, kNaN, 5, 4, false));
    EXPECT_FALSE(ellipse_path_data(kInf, 0, 5, 5, 4, false));
}

// Fault: sums that overflowed (x + width, cx + rx) put "inf" into the
// template, and the reader's message named a stray letter.
TEST(ShapeBuilders, ResultsThatOverflowAreRefused) {
    // Each entry either overflows when a size is added to a position (1e308 + 1e308) or has a
    // non-finite input, and each must fail with the shared message. The index in the output tells
    // which entry broke.
    const std::vector<Result<std::string>> results = {
        rect_to_path_data(1e308, 0, 1e308, 1, 0, std::nullopt, 4, false),
        rect_to_path_data(0, 1e308, 1, 1e308, 0.5, std::nullopt, 4, false),
        rect_to_path_data(kInf, 0, 1, 1, 0, std::nullopt, 4, false),
        ellipse_path_data(1e308, 0, 1e308, 1, 4, false),
        ellipse_path_data(kInf, 0, 5, 5, 4, false),
        line_path_data(0, 0, kNaN, 0, 4, false),
        polyline_path_data(std::vector<Point>{{0, 0}, {kInf, 1}}, 4, false),
        polygon_path_data(std::vector<Point>{{kNaN, 0}, {1, 1}}, 4, true),
    };
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_FALSE(results[i].has_value()) << i;
        EXPECT_EQ(results[i].error().message, kNonFiniteNumberMessage) << i;
    }
    // Large sizes that still fit are written in full.
    EXPECT_EQ(ok(rect_to_path_data(-1e308, 0, 1.5e308, 1, 0, std::nullopt, 0, true)).substr(0, 6), "M-1000");
}

// format_point_pairs writes each point as "x y" without rounding or checking: -0 keeps its sign,
// 1e21 and 1e-7 come out in plain digits, and NaN is written as "NaN" rather than refused.
TEST(PointPairs, DefaultFloatDisplay) {
    const std::vector<Point> points = {{1, 2.5}, {-0.0, 1e21}, {0.1, 1e-7}, {kNaN, 3}};
    EXPECT_EQ(format_point_pairs(points),
              (std::vector<std::string>{"1 2.5", "-0 1000000000000000000000", "0.1 0.0000001",
                                        "NaN 3"}));
}

TEST(LinesAndPolygons, Rewritten) {
    EXPECT_EQ(ok(line_path_data(0, 0, 10, 10, 20, false)), "M0 0 L10 10");
    // At precision 20 the binary value of 0.1 shows its error; at precision 4 it rounds back to
    // 0.1.
    EXPECT_EQ(ok(line_path_data(0.1, 0, 1, 1, 20, false)), "M0.10000000000000000555 0 L1 1");
    EXPECT_EQ(ok(line_path_data(0.1, 0, 1, 1, 4, false)), "M0.1 0 L1 1");
    const std::vector<Point> points = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(ok(polyline_path_data(points, 20, false)), "M0 0 L10 0 L10 10");
    EXPECT_EQ(ok(polygon_path_data(points, 20, false)), "M0 0 L10 0 L10 10 Z");
    EXPECT_EQ(ok(polygon_path_data(points, 20, true)), "M0 0L10 0L10 10Z");
    // No points give an empty string, while a single point still makes a closed polygon.
    EXPECT_EQ(ok(polyline_path_data({}, 20, false)), "");
    EXPECT_EQ(ok(polygon_path_data({}, 20, false)), "");
    const std::vector<Point> one = {{3, 4}};
    EXPECT_EQ(ok(polygon_path_data(one, 20, false)), "M3 4 Z");
    const std::vector<Point> bad = {{0, 0}, {kInf, 1}};
    EXPECT_FALSE(polyline_path_data(bad, 4, false));
}

// The unrounded texts the shape elements' outlines are built from too.
TEST(OutlineTexts, ExactNumbersInTheBuildersOrder) {
    // These texts take no precision: 0.1 + 0.2 is written as the shortest digits that read back as
    // that double.
    EXPECT_EQ(rect_corners_text(1, 2, 3, 4), "M1 2L4 2L4 6L1 6Z");
    EXPECT_EQ(rect_corners_text(0.1, 0, 0.2, 1), "M0.1 0L0.30000000000000004 0L0.30000000000000004 1L0.1 1Z");
    EXPECT_EQ(line_text(-1, 0.5, 1e21, 2), "M-1 0.5L1000000000000000000000 2");
    EXPECT_EQ(fill_number_template("{}x{}", {1.5}), "1.5x{}");  // holes past the values stay
    // clamp_corner_radius turns NaN and negatives into 0 and caps the radius at its second
    // argument.
    EXPECT_EQ(clamp_corner_radius(kNaN, 5), 0.0);
    EXPECT_EQ(clamp_corner_radius(-2, 5), 0.0);
    EXPECT_EQ(clamp_corner_radius(7, 5), 5.0);
    EXPECT_EQ(clamp_corner_radius(3, 5), 3.0);
}

}  // namespace
}  // namespace krelo::pathdata
