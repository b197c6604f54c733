// Report numbers, path metrics, bounding-box JSON and the point at a length.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "measure/curve_length.h"
#include "measure/measure_segment.h"
#include "measure/metric_number.h"
#include "measure/path_reports.h"
#include "measure/point_at_length.h"

namespace krelo::measure {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string number_text(double value, Decimals decimals) {
    return json::write_compact(metric_json_number(value, decimals));
}

TEST(MetricJsonNumber, RoundingTable) {
    struct Case {
        double value;
        Decimals decimals;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1.005, 2, "1.0"},  // 1.005 × 100 lies just below 100.5
        {0.5, 0, "1.0"},
        {-0.5, 0, "-1.0"},  // halves away from zero
        {2.5, 0, "3.0"},
        {-0.0001, 2, "-0.0"},  // the sign of a zero is kept
        {0.125, 2, "0.13"},
        {1.23456, std::nullopt, "1.23456"},
        {12.0, std::nullopt, "12.0"},
        {kNaN, std::nullopt, "null"},
        {kInf, 2, "null"},
        {1e300, 10, "1e+300"},  // the product overflows: nothing at 10^-10 to round away
        {-1e300, 10, "-1e+300"},
        {1.5, 308, "1.5"},
        {1.5, 309, "null"},  // 10^309 is not a double
        {0.0, 309, "null"},
        {1.5, 400, "null"},
        {1.5, std::uint64_t{1} << 32, "null"},  // never narrowed to a small count
        {1.5, std::numeric_limits<std::uint64_t>::max(), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, c.decimals), c.text)
            << c.value << " at " << (c.decimals ? std::to_string(*c.decimals) : "none");
    }
}

std::string metrics(std::string_view d, Decimals decimals = std::nullopt, double error = 0.01) {
    auto report = path_metrics(d, decimals, error);
    if (!report) return "error: " + report.error().message;
    return json::write_compact(*report);
}

TEST(PathMetrics, Reports) {
    EXPECT_EQ(metrics("M0 0 L3 4"),
              R"({"bbox":{"cx":1.5,"cy":2.0,"height":4.0,"width":3.0,"x":0.0,"x2":3.0,"y":0.0,"y2":4.0},)"
              R"("length":5.0,"segments":1})");
    EXPECT_EQ(metrics("M0 0"), R"({"bbox":null,"length":0.0,"segments":0})");
    EXPECT_EQ(metrics("M0 0 L0 0", 3), R"({"bbox":null,"length":0.0,"segments":0})");
    // Each box number is rounded on its own: width 0.12 rounds to 0.1.
    EXPECT_EQ(metrics("M0.04 0 L0.16 1", 1),
              R"({"bbox":{"cx":0.1,"cy":0.5,"height":1.0,"width":0.1,"x":0.0,"x2":0.2,"y":0.0,"y2":1.0},)"
              R"("length":1.0,"segments":1})");
    EXPECT_EQ(metrics("M0 0 L3 4", 400),
              R"({"bbox":{"cx":null,"cy":null,"height":null,"width":null,"x":null,"x2":null,"y":null,"y2":null},)"
              R"("length":null,"segments":1})");
    EXPECT_EQ(metrics("M0 0 L1", 2), "error: Unexpected end of path data");
}

TEST(PathMetrics, CubicLengthAtTheError) {
    auto report = path_metrics("M0 0 C0 10 10 10 10 0", std::nullopt, 0.01);
    ASSERT_TRUE(report);
    EXPECT_NEAR(report->find("length")->as_double(), 20.00000004, 1e-8);
    // Infinite coordinates flow through as nulls.
    EXPECT_EQ(metrics("M0 0 L1e400 0"),
              R"({"bbox":{"cx":null,"cy":0.0,"height":0.0,"width":null,"x":0.0,"x2":null,"y":0.0,"y2":0.0},)"
              R"("length":null,"segments":1})");
}

TEST(MeasurePath, StreamingAgreesWithTheSegmentList) {
    // Measured while read, the numbers are those of the list operations to
    // the last bit (same order of sums and merges).
    for (const char* d : {"M0 0 C0 10 10 10 10 0 Q15 -5 20 0 A5 3 30 1 0 30 10 L0 0 Z",
                          "M1 2 L1 2 M3 4 c1 1 2 -1 3 0 s2 2 3 0 t4 4 h-3 v-2 a4 4 0 0 1 -5 -5 z"}) {
        auto segments = measure_segments_from_path(d);
        ASSERT_TRUE(segments);
        for (double error : {0.5, 0.01, 1e-6}) {
            auto measured = measure_path(d, error);
            ASSERT_TRUE(measured);
            EXPECT_EQ(measured->length, path_length_of_segments(*segments, error)) << d;
            EXPECT_EQ(*measure_path_length(d, error), measured->length) << d;
        }
        auto measured = measure_path(d, 0.01);
        EXPECT_EQ(measured->box, path_segments_bbox(*segments)) << d;
        EXPECT_EQ(*measure_path_bbox(d), measured->box) << d;
        EXPECT_EQ(measured->segments, segments->size()) << d;
    }
    // The reader's message wins over a later segment failure, as for the list.
    EXPECT_EQ(measure_path("M0 0 L1", 0.01).error().message, "Unexpected end of path data");
}

std::string point(std::string_view d, double distance, std::optional<double> error = std::nullopt) {
    auto text = point_at_length(d, distance, error);
    if (!text) {
        EXPECT_EQ(text.error().kind, ErrorKind::ValueError);
        return "error: " + text.error().message;
    }
    return *text;
}

TEST(PointAtLength, AlongLines) {
    const std::vector<std::pair<double, const char*>> cases = {
        {2.5, R"({"x":2.5,"y":0.0})"},  {0.0, R"({"x":0.0,"y":0.0})"},   {-3.0, R"({"x":0.0,"y":0.0})"},
        {10.0, R"({"x":10.0,"y":0.0})"}, {25.0, R"({"x":10.0,"y":0.0})"}, {kNaN, R"({"x":10.0,"y":0.0})"},
        {kInf, R"({"x":10.0,"y":0.0})"}, {-kInf, R"({"x":0.0,"y":0.0})"},
    };
    for (const auto& [distance, expected] : cases) EXPECT_EQ(point("M0 0 L10 0", distance), expected) << distance;
    // The first segment that reaches the distance takes the point.
    EXPECT_EQ(point("M0 0 L10 0 L10 10", 10.0), R"({"x":10.0,"y":0.0})");
    EXPECT_EQ(point("M0 0 L10 0 L10 10", 12.0), R"({"x":10.0,"y":2.0})");
    EXPECT_EQ(point("M0 0 L10 0 L10 10", kNaN), R"({"x":10.0,"y":10.0})");
    // Moves in between jump.
    EXPECT_EQ(point("M0 0 L1 0 M5 5 L5 6", 1.5), R"({"x":5.0,"y":5.5})");
}

TEST(PointAtLength, OnACubic) {
    auto text = point_at_length("M0 0 C0 10 10 10 10 0", 10.0, std::nullopt);
    ASSERT_TRUE(text);
    auto value = json::parse_json(*text);
    ASSERT_TRUE(value);
    EXPECT_NEAR(value->find("x")->as_double(), 5.0, 1e-6);
    EXPECT_NEAR(value->find("y")->as_double(), 7.5, 1e-6);
    // A NaN error measures at the floors and still finds the point.
    auto nan_error = point_at_length("M0 0 C0 10 10 10 10 0", 10.0, kNaN);
    ASSERT_TRUE(nan_error);
    EXPECT_NEAR(json::parse_json(*nan_error)->find("x")->as_double(), 5.0, 1e-6);
}

// Fault: points on arcs were taken on their cubic pieces, whose lengths
// are off, so half way along a half circle was not its top.
TEST(PointAtLength, OnArcsFollowTheEllipse) {
    // Within the error asked (0.001; a circle's points are exact).
    const auto point_near = [](std::string_view d, double distance, double x, double y, double within = 1e-9) {
        auto text = point_at_length(d, distance, 0.001);
        ASSERT_TRUE(text) << d;
        auto value = json::parse_json(*text);
        EXPECT_NEAR(value->find("x")->as_double(), x, within) << d << " at " << distance;
        EXPECT_NEAR(value->find("y")->as_double(), y, within) << d << " at " << distance;
    };
    const std::string_view half = "M0 0 A50 50 0 0 1 100 0";
    point_near(half, 25 * M_PI, 50, -50);  // the top, half way
    point_near(half, 12.5 * M_PI, 50 - 50 / std::sqrt(2.0), -50 / std::sqrt(2.0));
    point_near(half, 37.5 * M_PI, 50 + 50 / std::sqrt(2.0), -50 / std::sqrt(2.0));
    point_near(half, 50 * M_PI, 100, 0);
    // On an ellipse half way is the end of its minor axis too (by symmetry),
    // and the same for the ellipse turned a quarter.
    point_near("M0 0 A50 20 0 0 1 100 0", 115.06556297832422 / 2, 50, -20, 0.001);
    point_near("M0 0 A20 50 90 0 1 100 0", 115.06556297832422 / 2, 50, -20, 0.001);
    // A nearly straight arc of a huge radius keeps its digits.
    point_near("M0 0 A1e12 1e12 0 0 1 10 0", 5, 5, 0, 1e-9);
}

TEST(PointAtLength, Failures) {
    EXPECT_EQ(point("M0 0", 1.0), "error: Path contains no drawable segments");
    EXPECT_EQ(point("M0 0 L0 0", 1.0), "error: Path contains no drawable segments");
    EXPECT_EQ(point("M0 0 L1", 1.0), "error: Unexpected end of path data");
}

}  // namespace
}  // namespace krelo::measure
