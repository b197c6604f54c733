// Arcs measured on their ellipse at its extremes: boxes from the ellipse's
// own turning points, long thin ellipses and squashing transforms to the
// error asked, flat arcs as drawn, and geometry in tiny or huge units
// measured like the same geometry in ordinary ones. The reference values
// come from the SVG arc conversion and elliptic integrals at 60 digits
// (mpmath).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "json/json_value.h"
#include "measure/fit_viewbox.h"
#include "measure/path_reports.h"
#include "measure/svg_metrics.h"
#include "pathdata/path_parser.h"
#include "pathdata/transform_list.h"

namespace krelo::measure {
namespace {

using pathdata::AffineMatrix;

struct ArcCase {
    const char* d;
    AffineMatrix placement;
    double length;
    BoundingBox box;
};

// Length and box of d drawn under the placement.
PathMeasurement measured(const ArcCase& c, double error) {
    auto path = pathdata::parse_path_data(c.d);
    EXPECT_TRUE(path) << c.d;
    auto measurement = measure_path(path->items, c.placement, error);
    EXPECT_TRUE(measurement) << c.d;
    return measurement ? *measurement : PathMeasurement{};
}

const AffineMatrix kIdentity{1, 0, 0, 1, 0, 0};

// A path or document body with its exact length and box.
struct Expected {
    const char* text;
    double length;
    BoundingBox box;
};

// Each bound of `box` within `slack` of the one expected.
void expect_box_near(const BoundingBox& box, const BoundingBox& expected, double slack, const std::string& label) {
    EXPECT_NEAR(box.x, expected.x, slack) << label;
    EXPECT_NEAR(box.y, expected.y, slack) << label;
    EXPECT_NEAR(box.x2, expected.x2, slack) << label;
    EXPECT_NEAR(box.y2, expected.y2, slack) << label;
}

const ArcCase kArcCases[] = {
    // Radii scaled up: exactly half the ellipse.
    {"M10 10 A40 10 45 0 0 60 30", kIdentity, 105.33702900329907, {10, 10, 70.80000872904921, 55.80000872904922}},
    {"M10 10 A40 10 45 0 0 60 30", {1, 0, 0.5773502691896257, 1, 0, 0}, 133.55855498672753,
     {15.773502691896258, 10, 101.45290757845999, 55.80000872904922}},
    {"M5 -7 A30 12 -20 1 0 22 9", {1.2, 0.3, -0.5, 0.8, 5, 7}, 119.71407390571626,
     {-36.02641741598846, 2.41995003026414, 26.9, 22.930627871236513}},
    // Squashed by a transform: the image is 1.5e5 and 1.5e8 times longer
    // than it is wide.
    {"M0 0 A100 1 45 0 0 300 0", {3, 0, 0, 0.001, 0, 0}, 45004.502512053536, {0, 0, 22952.25, 7.50075}},
    {"M0 0 A100 1 45 0 0 300 0", {3, 0, 0, 1e-6, 0, 0}, 45004.50000000252, {0, 0, 22952.25, 0.00750075}},
    // Long thin ellipses without a transform.
    {"M0 0 A10000 0.1 0 0 1 20000 0", kIdentity, 20000.00001239922, {0, -0.1, 20000, 0}},
    {"M0 0 A500 0.001 10 1 1 300 80", kIdentity, 13345083.47440779, {0, 0, 6571320.834912245, 1158714.713114061}},
    {"M0 0 A10000 0.01 30 0 1 13000 7", kIdentity, 6493937822.23101,
     {-2811951062.3041224, -1623484452.0482538, 13000, 7}},
};

// Each box is the ellipse's own, to rounding; each length within the error
// asked (or 2^-40 of the length, the finest a double settles).
TEST(ArcExtremes, BoxesAndLengthsOfTheEllipse) {
    for (const ArcCase& c : kArcCases) {
        for (const double error : {1e-6, 1e-9}) {
            const PathMeasurement m = measured(c, error);
            ASSERT_TRUE(m.box) << c.d;
            const double size = std::fmax(c.box.x2 - c.box.x, c.box.y2 - c.box.y);
            const double box_slack = 1e-14 * std::fmax(size, std::fmax(std::fabs(c.box.x), std::fabs(c.box.y)));
            expect_box_near(*m.box, c.box, box_slack, c.d);
            EXPECT_NEAR(m.length, c.length, std::fmax(error, c.length * 0x1p-40)) << c.d << " at " << error;
        }
    }
}

// An arc's box holds its ellipse's turning points inside the sweep and no
// others.
TEST(ArcExtremes, TurningPointsInsideTheSweepOnly) {
    const struct {
        const char* d;
        BoundingBox box;
    } cases[] = {
        {"M0 -5 A5 5 0 1 1 0 5 A5 5 0 1 1 0 -5", {-5, -5, 5, 5}},  // four turns
        {"M5 0 A5 5 0 0 1 0 5", {0, 0, 5, 5}},                      // none inside
        {"M5 0 A5 5 0 1 0 0 5", {-5, -5, 5, 5}},                    // the long way round: y, then x turns
        {"M0 0 A20 20 0 0 1 20 20", {0, 0, 20, 20}},
    };
    for (const auto& c : cases) {
        const auto box = *measure_path_bbox(c.d);
        ASSERT_TRUE(box) << c.d;
        expect_box_near(*box, c.box, 1e-14, c.d);
    }
}

// Flat arcs: a radius negligible beside the chord, along the chord, draws
// the chord (the small arc) or runs out to the ellipse's tips and back (the
// large arc); at quarter turns the rotation is exact, and radii whose
// squares underflow are handled in the scaled form.
TEST(ArcExtremes, FlatArcsMeasureAsDrawn) {
    const Expected cases[] = {
        {"M0 0 A5 1e-20 90 0 1 0 -3", 3, {0, -3, 0, 0}},
        {"M0 0 A5 1e-300 90 0 1 0 -3", 3, {0, -3, 0, 0}},
        {"M0 0 A5 1e-200 0 0 1 3 0", 3, {0, 0, 3, 0}},
        {"M0 0 A5 1e-300 270 0 1 0 3", 3, {0, 0, 0, 3}},
        {"M0 0 A5 1e-20 45 0 1 3 3", 3 * std::sqrt(2.0), {0, 0, 3, 3}},
        {"M0 0 A5 1e-20 0 1 1 3 0", 17, {-3.5, 0, 6.5, 0}},
        {"M0 0 A5 1e-250 -90 1 1 0 -3", 17, {0, -6.5, 0, 3.5}},
    };
    for (const Expected& c : cases) {
        auto m = measure_path(c.text, 1e-9);
        ASSERT_TRUE(m && m->box) << c.text;
        EXPECT_NEAR(m->length, c.length, 1e-9) << c.text;
        expect_box_near(*m->box, c.box, 1e-12, c.text);
    }
}

// A drawing in units scaled by a power of two measures as the same drawing,
// scaled: the same segments, the box and length scaled with it (the error
// scaled too), to rounding.
TEST(ArcExtremes, ScaledDrawingsMeasureScaled) {
    const char* drawing =
        "M10 10 L30 12 C40 0 50 30 60 20 Q70 10 65 40 A20 7 33 1 0 20 50 A5 1e-3 90 0 1 20 45 Z "
        "M-5 -5 A3 3 0 1 1 -5 -4.999 L-4 -4";
    const auto scaled = [](const char* d, double s) {
        auto path = pathdata::parse_path_data(d);
        return *measure_path(path->items, AffineMatrix{s, 0, 0, s, 0, 0}, 1e-9 * s);
    };
    const PathMeasurement unit = scaled(drawing, 1);
    for (const int power : {-1000, -800, -100, -30, 30, 100, 800, 1000}) {
        const double s = std::ldexp(1.0, power);
        const PathMeasurement m = scaled(drawing, s);
        EXPECT_EQ(m.segments, unit.segments) << power;
        EXPECT_NEAR(m.length / s, unit.length, 1e-9) << power;
        ASSERT_TRUE(m.box) << power;
        const BoundingBox back{m.box->x / s, m.box->y / s, m.box->x2 / s, m.box->y2 / s};
        expect_box_near(back, *unit.box, 1e-12, std::to_string(power));
    }
}

double number(const json::Value& object, const char* key) { return object.find(key)->as_double(); }

// Geometry in tiny units is geometry: measured, boxed and fitted.
TEST(ArcExtremes, TinyDrawingsAreMeasured) {
    const Expected cases[] = {
        {R"(<path d="M1e-30 1e-30 L3e-30 2e-30"/>)", std::sqrt(5.0) * 1e-30, {1e-30, 1e-30, 3e-30, 2e-30}},
        {R"(<circle r="1e-30"/>)", 2 * M_PI * 1e-30, {-1e-30, -1e-30, 1e-30, 1e-30}},
        {R"~(<rect width="1" height="1" transform="scale(1e-30)"/>)~", 4e-30, {0, 0, 1e-30, 1e-30}},
        {R"~(<ellipse rx="3e-300" ry="1e-300" transform="rotate(90)"/>)~", 1.3364893220555258e-299,
         {-1e-300, -3e-300, 1e-300, 3e-300}},
    };
    for (const Expected& c : cases) {
        const std::string svg = std::string("<svg>") + c.text + "</svg>";
        const json::Value report = svg_metrics(svg, std::nullopt, 0.0);  // as finely as doubles settle
        EXPECT_NEAR(report.find("length")->as_double(), c.length, c.length * 1e-12) << c.text;
        const json::Value box = *report.find("bbox");
        ASSERT_TRUE(box.is_object()) << c.text;
        const double size = c.box.x2 - c.box.x;
        const BoundingBox reported{number(box, "x"), number(box, "y"), number(box, "x2"), number(box, "y2")};
        expect_box_near(reported, c.box, size * 1e-12, c.text);
        // The fit keeps six decimals: the smallest viewBox that holds the
        // drawing, never one of zero size.
        auto fitted = fit_viewbox_to_content(svg, 0, std::nullopt, false);
        ASSERT_TRUE(fitted) << c.text;
        const std::size_t at = fitted->find("viewBox=\"");
        ASSERT_NE(at, std::string::npos);
        const std::vector<double> numbers = pathdata::parse_number_list(fitted->substr(at + 9));
        ASSERT_GE(numbers.size(), 4u);
        EXPECT_LE(numbers[0], c.box.x) << *fitted;
        EXPECT_LE(numbers[1], c.box.y) << *fitted;
        EXPECT_GE(numbers[0] + numbers[2], c.box.x2) << *fitted;
        EXPECT_GE(numbers[1] + numbers[3], c.box.y2) << *fitted;
        EXPECT_LE(numbers[2], 2e-6) << *fitted;
    }
}

}  // namespace
}  // namespace krelo::measure
