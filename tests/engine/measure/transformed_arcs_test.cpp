// Arcs drawn under a transform: lengths and points follow the image of the
// ellipse, to the error asked, against an independent integration.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "measure/arc_length.h"
#include "measure/bounding_box.h"
#include "measure/measure_segment.h"
#include "measure/path_reports.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"

namespace krelo::measure {
namespace {

using pathdata::AffineMatrix;
using pathdata::Point;

// An arc given by its centre form: the point at angle t is
// (cx + r cos t, cy + ry sin t) for t from t0 to t1.
struct KnownArc {
    const char* d;
    double cx, cy, rx, ry, t0, t1;
};

// The half circle of radius 50 above (0, 0)..(100, 0), the half ellipse of
// radii 50 and 20 over the same chord, and three quarters of a circle
// about (50, 50) from (50, 0) to (0, 50).
const KnownArc kHalfCircle{"M0 0 A50 50 0 0 1 100 0", 50, 0, 50, 50, M_PI, 2 * M_PI};
const KnownArc kHalfEllipse{"M0 0 A50 20 0 0 1 100 0", 50, 0, 50, 20, M_PI, 2 * M_PI};
const KnownArc kThreeQuarters{"M50 0 A50 50 0 1 1 0 50", 50, 50, 50, 50, -M_PI / 2, M_PI};

// The speed of the arc's image under m's linear part at angle t.
long double image_speed(const KnownArc& arc, const AffineMatrix& m, long double t) {
    const long double vx = -arc.rx * std::sin(t);
    const long double vy = arc.ry * std::cos(t);
    return std::hypot(m.a * vx + m.c * vy, m.b * vx + m.d * vy);
}

// The image's length from t0 to t by composite Simpson's rule over many
// intervals in long double: independent of the engine's Gauss-Legendre
// rule, and far finer than the errors checked.
long double reference_length(const KnownArc& arc, const AffineMatrix& m, long double t) {
    constexpr int kIntervals = 20000;  // even
    const long double h = (t - arc.t0) / kIntervals;
    long double sum = image_speed(arc, m, arc.t0) + image_speed(arc, m, t);
    for (int i = 1; i < kIntervals; ++i) sum += (i % 2 == 1 ? 4 : 2) * image_speed(arc, m, arc.t0 + i * h);
    return sum * h / 3;
}

double placed_length(const KnownArc& arc, const AffineMatrix& m, double error) {
    auto path = pathdata::parse_path_data(arc.d);
    EXPECT_TRUE(path);
    auto measured = measure_path(path->items, m, error);
    EXPECT_TRUE(measured) << arc.d;
    return measured ? measured->length : NAN;
}

// Fault: a transformed arc was measured through its cubic pieces, so the
// half circle of radius 50 shifted by 1 measured 157.10167 (50π = 157.0796)
// whatever the error asked.
TEST(TransformedArcs, LengthsMeetTheErrorAsked) {
    const double turn = std::cos(M_PI / 6);
    struct Case {
        const char* name;
        AffineMatrix m;
        double half_circle;  // exact, where the image of the circle is a circle (else 0)
    };
    const std::vector<Case> cases = {
        {"translate", {1, 0, 0, 1, 1, 0}, 50 * M_PI},
        {"rotate 30", {turn, 0.5, -0.5, turn, 3, -4}, 50 * M_PI},
        {"scale 2.5", {2.5, 0, 0, 2.5, 0, 0}, 125 * M_PI},
        {"mirror", {-1, 0, 0, 1, 0, 0}, 50 * M_PI},
        {"scale 2 by 3", {2, 0, 0, 3, 0, 0}, 0},
        {"general", {1.2, 0.3, -0.5, 0.8, 5, 7}, 0},
        {"skew and flip", {0.7, -1.9, 2.3, 0.4, -11, 2}, 0},
    };
    for (const Case& c : cases) {
        for (const KnownArc* arc : {&kHalfCircle, &kHalfEllipse, &kThreeQuarters}) {
            const double reference = static_cast<double>(reference_length(*arc, c.m, arc->t1));
            for (const double error : {1e-9, 1e-4}) {
                EXPECT_NEAR(placed_length(*arc, c.m, error), reference, error) << c.name << " " << arc->d;
            }
        }
        if (c.half_circle != 0) {
            EXPECT_NEAR(placed_length(kHalfCircle, c.m, 1e-9), c.half_circle, 1e-9) << c.name;
        }
    }
}

// A transform that flattens the drawing onto a line or a point gives the
// length its image traces, back and forth, never a failure.
TEST(TransformedArcs, SingularImagesAreTracedLines) {
    // Three quarters of the circle about (50, 50) seen along x: from 50 out
    // to 100 and back to 0.
    EXPECT_NEAR(placed_length(kThreeQuarters, {1, 0, 0, 0, 0, 0}, 1e-9), 150.0, 1e-9);
    EXPECT_NEAR(placed_length(kHalfCircle, {0, 0, 0, 1, 0, 0}, 1e-9), 100.0, 1e-9);
    // Onto the line through (1, 2): x + 2y = 50 + 50√5·cos(t − atan 2)
    // turns once over the half circle, covering 2·50√5, times √5.
    EXPECT_NEAR(placed_length(kHalfCircle, {1, 2, 2, 4, 0, 0}, 1e-9), 500.0, 1e-9);
    EXPECT_EQ(placed_length(kHalfCircle, {0, 0, 0, 0, 5, 5}, 1e-9), 0.0);
}

// Lines and curves measure as a transformed copy of the path does, to the
// last bit, and an arc's pieces are the copy's cubics; the box follows the
// image of the ellipse, which the cubics approximate to 2.7e-4 of the
// radius.
TEST(TransformedArcs, OtherSegmentsAsATransformedCopy) {
    const AffineMatrix m{1.2, 0.3, -0.5, 0.8, 5, 7};
    const std::string d = "M0 0 C0 10 10 10 10 0 Q15 -5 20 0 A5 3 30 1 0 30 10 L0 0 Z";
    auto path = pathdata::parse_path_data(d);
    ASSERT_TRUE(path);
    SegmentList placed;
    ASSERT_TRUE(read_measure_segments(path->items, m, [&](const MeasureSegment& s) { placed.push_back(s); }));
    pathdata::PathData copy = *path;
    ASSERT_TRUE(pathdata::transform_path_data(copy, m));
    SegmentList copied;
    ASSERT_TRUE(read_measure_segments(copy.items, [&](const MeasureSegment& s) { copied.push_back(s); }));
    ASSERT_EQ(placed.size(), copied.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (auto* cubic = std::get_if<MeasureCubic>(&placed[i]); cubic != nullptr && cubic->arc) {
            const auto& other = std::get<MeasureCubic>(copied[i]);
            EXPECT_EQ(cubic->start, other.start);
            EXPECT_EQ(cubic->control1, other.control1);
            EXPECT_EQ(cubic->control2, other.control2);
            EXPECT_EQ(cubic->end, other.end);
            EXPECT_TRUE(cubic->arc->placement);
        } else {
            EXPECT_EQ(placed[i], copied[i]) << i;
        }
    }
    const auto exact = path_segments_bbox(placed);
    const auto approximate = path_segments_bbox(copied);
    ASSERT_TRUE(exact && approximate);
    EXPECT_NE(*exact, *approximate);
    for (const auto& [a, b] : {std::pair{exact->x, approximate->x}, std::pair{exact->y, approximate->y},
                               std::pair{exact->x2, approximate->x2}, std::pair{exact->y2, approximate->y2}}) {
        EXPECT_NEAR(a, b, 5 * 1.5 * 2.7e-4);
    }
}

// The point a distance along a transformed arc lies on the image of the
// ellipse, where the reference length reaches that distance.
TEST(TransformedArcs, PointsFollowTheImage) {
    const AffineMatrix m{1.2, 0.3, -0.5, 0.8, 5, 7};
    auto path = pathdata::parse_path_data(kHalfEllipse.d);
    ASSERT_TRUE(path);
    SegmentList placed;
    ASSERT_TRUE(read_measure_segments(path->items, m, [&](const MeasureSegment& s) { placed.push_back(s); }));
    ASSERT_EQ(placed.size(), 2u);  // two quarters
    const auto& first = std::get<MeasureCubic>(placed[0]);
    ASSERT_TRUE(first.arc);
    const double quarter = static_cast<double>(reference_length(kHalfEllipse, m, 1.5 * M_PI));
    for (const double fraction : {0.2, 0.5, 0.9}) {
        // The angle at which the reference length reaches the distance.
        double lo = kHalfEllipse.t0;
        double hi = 1.5 * M_PI;
        for (int round = 0; round < 60; ++round) {
            const double mid = (lo + hi) / 2;
            (reference_length(kHalfEllipse, m, mid) < fraction * quarter ? lo : hi) = mid;
        }
        const double t = (lo + hi) / 2;
        const Point on_ellipse{kHalfEllipse.cx + kHalfEllipse.rx * std::cos(t),
                               kHalfEllipse.cy + kHalfEllipse.ry * std::sin(t)};
        const Point expected{m.a * on_ellipse.x + m.c * on_ellipse.y + m.e,
                             m.b * on_ellipse.x + m.d * on_ellipse.y + m.f};
        const Point found = ellipse_span_point(*first.arc, first.start, first.end, fraction * quarter, 1e-10);
        EXPECT_NEAR(found.x, expected.x, 1e-8) << fraction;
        EXPECT_NEAR(found.y, expected.y, 1e-8) << fraction;
    }
}

}  // namespace
}  // namespace krelo::measure
