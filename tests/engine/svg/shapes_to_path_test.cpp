// Shape elements to path data: per-shape geometry, required sizes, radius
// rules, point lists and precision.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "svg/shapes_to_path.h"

namespace krelo::svg {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// Builds a bare element with each attribute key stored as written, prefix included. The
// prefixed-key test relies on this.
XmlElement element(std::string name, const Attrs& attrs) {
    XmlElement e(std::move(name));
    for (const auto& [key, value] : attrs) e.attributes.set(key, value);
    return e;
}

// One row per element: a label for the failure message, the element name, its attributes, and the
// expected path text. The expectation is nullopt when the element yields no geometry.
struct ShapeCase {
    const char* label;
    const char* name;
    Attrs attrs;
    std::optional<std::string> expected;
};

TEST(ShapeElementToPathD, Shapes) {
    // In "radii clamp to half sizes", rx 8 is clamped to half the width, 5, and ry, taken from rx,
    // to half the height, 2. Each straight edge then has zero length: M5 0 then L5 0. In "circle",
    // the path starts at cx - r = 5 and draws two half arcs, to 15 and back.
    const std::vector<ShapeCase> cases = {
        // Plain rectangles go through the "closed" optimizer profile.
        {"square", "rect", {{"width", "10"}, {"height", "10"}}, "M0 0H10V10H0Z"},
        {"offset rect", "rect", {{"x", "1"}, {"y", "2"}, {"width", "10"}, {"height", "5"}}, "M1 2H11V7H1Z"},
        {"width with unit", "rect", {{"width", "10px"}, {"height", "10"}}, "M0 0H10V10H0Z"},
        {"negative rx is plain", "rect", {{"width", "10"}, {"height", "4"}, {"rx", "-2"}}, "M0 0H10V4H0Z"},
        {"negative rx is auto: ry's", "rect", {{"width", "10"}, {"height", "10"}, {"rx", "-3"}, {"ry", "4"}},
         "M4 0L6 0A4 4 0 0 1 10 4L10 6A4 4 0 0 1 6 10L4 10A4 4 0 0 1 0 6L0 4A4 4 0 0 1 4 0Z"},
        // Rounded rectangles: arcs, lines written as L (no writer flags).
        {"rx alone sets ry", "rect", {{"width", "10"}, {"height", "10"}, {"rx", "2"}},
         "M2 0L8 0A2 2 0 0 1 10 2L10 8A2 2 0 0 1 8 10L2 10A2 2 0 0 1 0 8L0 2A2 2 0 0 1 2 0Z"},
        {"unreadable rx falls back to ry", "rect",
         {{"width", "10"}, {"height", "10"}, {"rx", "auto"}, {"ry", "3"}},
         "M3 0L7 0A3 3 0 0 1 10 3L10 7A3 3 0 0 1 7 10L3 10A3 3 0 0 1 0 7L0 3A3 3 0 0 1 3 0Z"},
        {"radii clamp to half sizes", "rect", {{"width", "10"}, {"height", "4"}, {"rx", "8"}},
         "M5 0L5 0A5 2 0 0 1 10 2L10 2A5 2 0 0 1 5 4L5 4A5 2 0 0 1 0 2L0 2A5 2 0 0 1 5 0Z"},
        {"rect without height", "rect", {{"width", "10"}}, std::nullopt},
        {"rect with zero width", "rect", {{"width", "0"}, {"height", "10"}}, std::nullopt},
        {"rect without width", "rect", {{"height", "10"}}, std::nullopt},
        {"rect with negative height", "rect", {{"width", "10"}, {"height", "-5"}}, std::nullopt},
        {"rect with wordy height", "rect", {{"width", "10"}, {"height", "auto"}}, std::nullopt},
        {"rect of infinite width", "rect", {{"width", "1e400"}, {"height", "10"}}, std::nullopt},

        {"circle", "circle", {{"cx", "10"}, {"cy", "10"}, {"r", "5"}}, "M5 10A5 5 0 1 0 15 10A5 5 0 1 0 5 10Z"},
        {"circle at origin", "circle", {{"r", "2"}}, "M-2 0A2 2 0 1 0 2 0A2 2 0 1 0-2 0Z"},
        {"circle without r", "circle", {{"cx", "1"}}, std::nullopt},
        {"circle with r 0", "circle", {{"r", "0"}}, std::nullopt},
        {"circle of infinite r", "circle", {{"r", "1e400"}}, std::nullopt},

        {"ellipse", "ellipse", {{"rx", "3"}, {"ry", "2"}}, "M-3 0A3 2 0 1 0 3 0A3 2 0 1 0-3 0Z"},
        // A radius absent, "auto" or negative is auto: the other one.
        {"ellipse without ry", "ellipse", {{"rx", "3"}}, "M-3 0A3 3 0 1 0 3 0A3 3 0 1 0-3 0Z"},
        {"ellipse without rx", "ellipse", {{"ry", "3"}}, "M-3 0A3 3 0 1 0 3 0A3 3 0 1 0-3 0Z"},
        {"ellipse of negative rx", "ellipse", {{"rx", "-5"}, {"ry", "5"}}, "M-5 0A5 5 0 1 0 5 0A5 5 0 1 0-5 0Z"},
        {"ellipse of auto rx", "ellipse", {{"rx", "auto"}, {"ry", "2"}}, "M-2 0A2 2 0 1 0 2 0A2 2 0 1 0-2 0Z"},
        {"ellipse without radii", "ellipse", {{"cx", "3"}}, std::nullopt},
        {"ellipse of zero rx", "ellipse", {{"rx", "0"}, {"ry", "3"}}, std::nullopt},

        {"line", "line", {{"x1", "1"}, {"y1", "2"}, {"x2", "3.5"}, {"y2", "-4"}}, "M1 2L3.5-4"},
        {"bare line", "line", {}, "M0 0L0 0"},

        {"polyline drops the odd number", "polyline", {{"points", "0,0 10,0 10"}}, "M0 0L10 0"},
        {"polygon closes", "polygon", {{"points", "0,0 10,0 10"}}, "M0 0L10 0Z"},
        {"polygon of one number", "polygon", {{"points", "5"}}, std::nullopt},
        {"polyline without points", "polyline", {}, std::nullopt},
        {"single point", "polyline", {{"points", "1 2"}}, "M1 2"},

        {"group", "g", {{"width", "10"}, {"height", "10"}}, std::nullopt},
        {"path", "path", {{"d", "M0 0L1 1"}}, std::nullopt},
        {"case matters", "Rect", {{"width", "10"}, {"height", "10"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The outline must exist exactly when the path text does, so both functions agree on which
        // elements have geometry.
        EXPECT_EQ(shape_element_to_path_d(element(c.name, c.attrs)), c.expected) << c.label;
        EXPECT_EQ(shape_element_outline(element(c.name, c.attrs)).has_value(), c.expected.has_value()) << c.label;
    }
}

// At the default 4 decimals the tiny circle shows why the outline matters. The radius 4e-5 writes
// as 0, and the ends 100.6299 and 100.62998 write as 100.6299 and 100.63. The outline, by
// contrast, keeps the exact doubles.
TEST(ShapeElementOutline, KeepsTheShapesOwnNumbers) {
    // Written with 4 decimals this circle collapses onto one point; its
    // outline keeps the radius.
    const auto tiny = shape_element_outline(element("circle", {{"cx", "100.62994"}, {"r", "4e-5"}}));
    ASSERT_TRUE(tiny);
    // The circle outline has four items: the move, two half arcs, and the close.
    ASSERT_EQ(tiny->items.size(), 4u);
    EXPECT_EQ(tiny->items[0].to.x, 100.62994 - 4e-5);
    EXPECT_EQ(tiny->items[1].to.x, 100.62994 + 4e-5);
    EXPECT_EQ(std::get<pathdata::ArcSegment>(tiny->items[1].kind).rx, 4e-5);
    EXPECT_EQ(shape_element_to_path_d(element("circle", {{"cx", "100.62994"}, {"r", "4e-5"}})),
              "M100.6299 0A0 0 0 1 0 100.63 0A0 0 0 1 0 100.6299 0Z");
    // A plain rectangle as its corners.
    const auto rect = shape_element_outline(
        element("rect", {{"x", "0.00001"}, {"y", "2"}, {"width", "10.123456"}, {"height", "5"}}));
    ASSERT_TRUE(rect);
    // The plain rect outline has five items: the move to (x, y), three edges, and Z. The far
    // corner at index 2 is (x + width, y + height) with no rounding.
    ASSERT_EQ(rect->items.size(), 5u);
    EXPECT_EQ(rect->items[0].to, (pathdata::Point{0.00001, 2}));
    EXPECT_EQ(rect->items[2].to, (pathdata::Point{0.00001 + 10.123456, 7}));
    EXPECT_EQ(rect->items[4].command, 'Z');
}

TEST(ShapeElementToPathD, PrefixedKeysAreNoGeometry) {
    // An attribute with a prefix is in that prefix's namespace, not SVG's.
    EXPECT_EQ(shape_element_to_path_d(element("rect", {{"svg:width", "10"}, {"svg:height", "10"}})), std::nullopt);
    // u:x belongs to another namespace, so x stays 0 while the unprefixed width and height still
    // apply.
    EXPECT_EQ(shape_element_to_path_d(element("rect", {{"u:x", "7"}, {"width", "10"}, {"height", "10"}})),
              "M0 0H10V10H0Z");
}

TEST(ShapeElementToPathD, Precision) {
    const XmlElement circle = element("circle", {{"r", "1.23456789"}});
    // Precision defaults to 4 decimals. With 2 decimals, 1.23456789 writes as 1.23 and 0.123456 as
    // .12, dropping the leading zero. At 0 decimals, 0.5 is written as 1.
    EXPECT_EQ(shape_element_to_path_d(circle),
              "M-1.2346 0A1.2346 1.2346 0 1 0 1.2346 0A1.2346 1.2346 0 1 0-1.2346 0Z");
    EXPECT_EQ(shape_element_to_path_d(circle, 2), "M-1.23 0A1.23 1.23 0 1 0 1.23 0A1.23 1.23 0 1 0-1.23 0Z");
    EXPECT_EQ(shape_element_to_path_d(element("rect", {{"width", "0.123456"}, {"height", "1"}}), 2),
              "M0 0H.12V1H0Z");
    EXPECT_EQ(shape_element_to_path_d(element("line", {{"x2", "0.5"}}), 0), "M0 0L1 0");
}

TEST(OptimizeClosedPathText, ReadsOptimizesAndWrites) {
    // Four L commands back to the start become H/V commands and Z. Text that is not path data, or
    // empty text, yields nullopt.
    EXPECT_EQ(optimize_closed_path_text("M0 0L10 0L10 10L0 10L0 0", 4), "M0 0H10V10H0Z");
    EXPECT_EQ(optimize_closed_path_text("not path data", 4), std::nullopt);
    EXPECT_EQ(optimize_closed_path_text("", 4), std::nullopt);
}

TEST(PairNumbers, TakesNumbersTwoAtATime) {
    EXPECT_TRUE(pair_numbers({}).empty());
    const std::vector<double> one = {1.0};
    EXPECT_TRUE(pair_numbers(one).empty());
    const std::vector<double> five = {0, 1, 2, 3, 4};
    // Numbers pair up two at a time and a trailing odd one is dropped: five numbers give two
    // points, and one number gives none, which matches the polyline case.
    EXPECT_EQ(pair_numbers(five), (std::vector<pathdata::Point>{{0, 1}, {2, 3}}));
}

}  // namespace
}  // namespace krelo::svg
