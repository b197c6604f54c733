// Finite geometry at the edges of the double range, and curves whose sizes
// differ by many orders: sound numbers, never a wrong one reported as success.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "measure/path_reports.h"
#include "measure/point_at_length.h"

namespace krelo::measure {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Fault: the derivative's roots were solved in a form that cancels, with a
// flatness test in absolute units, so turning points of curves much taller
// (or much smaller) than wide were lost: Q0 1e17 gave y2 = 1, and Q0 1e16
// was 1.2% short.
TEST(ExtremeGeometry, TurningPointsAtAnyScale) {
    struct Case {
        const char* d;
        double y2;  // the true top, a quadratic's 0.5·(control y) where it turns at t = 0.5
    };
    const std::vector<Case> cases = {
        {"M0 0 Q0 1e16 1 1", 5e15},        {"M0 0 Q0 1e17 1 1", 5e16},
        {"M0 0 Q0 1e300 1 0", 5e299},      {"M0 0 Q0 1e308 1 0", 5e307},
        {"M0 0 Q0 2e-13 1 0", 1e-13},  {"M0 0 C0 1e17 1 1e17 1 0", 7.5e16},
        {"M0 0 Q0 1 2 0", 0.5},
    };
    for (const Case& c : cases) {
        auto box = measure_path_bbox(c.d);
        ASSERT_TRUE(box && *box) << c.d;
        EXPECT_NEAR((*box)->y2 / c.y2, 1.0, 1e-12) << c.d;
        EXPECT_EQ((*box)->y, 0.0) << c.d;
    }
}

// Fault: lengths overflowed in intermediate sums (a length of 1e308
// measured inf), and the nearly straight arc of radii 1e20 and 1e40 lost
// its start angle's digits (61232 for 28.05).
TEST(ExtremeGeometry, LengthsThatADoubleCarries) {
    struct Case {
        const char* d;
        double length;
        double within;  // relative
    };
    const std::vector<Case> cases = {
        {"M1e308 0 C0 0 0 0 0 0", 1e308, 1e-12},
        // A 120-digit reference integration of the arc's ellipse.
        {"M0 0 A1e20 1e40 0 0 0 -10 5", 28.052658276722229, 1e-12},
        {"M0 0 A1e20 1e40 0 0 1 -10 5", 28.052658276722229, 1e-12},
    };
    for (const Case& c : cases) {
        auto length = measure_path_length(c.d, 1e-9);
        ASSERT_TRUE(length) << c.d;
        EXPECT_TRUE(std::isfinite(*length)) << c.d;
        EXPECT_NEAR(*length / c.length, 1.0, c.within) << c.d;
    }
    // A curve near the top of the range measures as its small copy, scaled.
    const double unit = *measure_path_length("M0 0 Q1 1 1 0", 1e-9);
    EXPECT_NEAR(*measure_path_length("M0 0 Q1e308 1e308 1e308 0", 1e-9) / 1e308, unit, 1e-9);
    // A length beyond the double range stays infinite: no finite number
    // would be the length.
    EXPECT_EQ(*measure_path_length("M-1e308 0 L1e308 0", 0.01), kInf);
}

std::pair<double, double> point_of(std::string_view d, double distance, std::optional<double> error = {}) {
    auto text = point_at_length(d, distance, error);
    EXPECT_TRUE(text) << d;
    if (!text) return {NAN, NAN};
    auto value = json::parse_json(*text);
    const json::Value* x = value->find("x");
    const json::Value* y = value->find("y");
    if (x->is_null() || y->is_null()) return {NAN, NAN};
    return {x->as_double(), y->as_double()};
}

// Faults: an infinite distance landed on a segment whose length
// overflowed, in the middle of the path; a point a short way along a curve
// of enormous size was not finite.
TEST(ExtremeGeometry, PointsAlongHugePaths) {
    // (A last step of 5 beside coordinates of 1e308 would lie below their
    // rounding noise and add no segment.)
    const std::string_view wide = "M-1e308 0 L1e308 0 L1e308 1e300";
    EXPECT_EQ(point_of(wide, kInf), (std::pair{1e308, 1e300}));
    EXPECT_EQ(point_of(wide, 1e308), (std::pair{0.0, 0.0}));
    EXPECT_EQ(point_of(wide, 1.5e308), (std::pair{5e307, 0.0}));
    const auto [x, y] = point_of("M0 0 Q1e308 1e308 1e308 0", 1.0);
    EXPECT_NEAR(x, std::sqrt(0.5), 0.01);
    EXPECT_NEAR(y, std::sqrt(0.5), 0.01);
    const auto [fine_x, fine_y] = point_of("M0 0 Q1e308 1e308 1e308 0", 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(fine_x, fine_y), 1.0, 1e-8);
    EXPECT_EQ(point_of("M1e308 0 C0 0 0 0 0 0", kInf), (std::pair{0.0, 0.0}));
}

// Fault: rounding computed value·10^d, which overflowed for large values:
// a length of 1e306 at 3 decimals was reported null.
TEST(ExtremeGeometry, RoundingLargeValues) {
    auto report = path_metrics("M0 0 L1e306 0", 3, 0.01);
    ASSERT_TRUE(report);
    EXPECT_EQ(json::write_compact(*report),
              R"({"bbox":{"cx":5e+305,"cy":0.0,"height":0.0,"width":1e+306,"x":0.0,"x2":1e+306,"y":0.0,"y2":0.0},)"
              R"("length":1e+306,"segments":1})");
}

}  // namespace
}  // namespace krelo::measure
