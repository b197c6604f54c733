// Measurable segments, curve lengths and tight bounding boxes of path data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "measure/bounding_box.h"
#include "measure/cubic_geometry.h"
#include "measure/curve_length.h"
#include "measure/measure_segment.h"

namespace krelo::measure {
namespace {

using pathdata::Point;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

SegmentList segments_of(std::string_view d) {
    auto segments = measure_segments_from_path(d);
    EXPECT_TRUE(segments) << d << ": " << (segments ? "" : segments.error().message);
    return segments ? *segments : SegmentList{};
}

// Pieces whose points differ by no more than the rounding noise of their
// own coordinates (four rounding steps of the largest magnitude) add
// nothing.
TEST(MeasureSegments, MovesAndPiecesWithinRoundingNoiseGiveNothing) {
    for (const char* d : {"M0 0", "M0 0 M10 10", "M0 0 L0 0", "M10 10 L10.000000000000002 10", "M0 0 Z",
                          "M5 5 Q5 5 5 5", "M1 1 C1 1 1 1 1 1", "M0 0 A0 5 0 0 1 0 0", "M1e20 0 L1e20 65536",
                          "M1e14 0 l0 0.0625", "M100 0 C100.00000000000003 0 100 0 100 0",
                          "M100 0 A5 5 0 1 1 100.00000000000003 0"}) {
        EXPECT_TRUE(segments_of(d).empty()) << d;
    }
}

// A piece a few rounding steps longer than that is geometry, at any
// magnitude: at 1e14 a double's step is 1/64.
TEST(MeasureSegments, PiecesBeyondTheRoundingNoiseCount) {
    const std::pair<const char*, double> cases[] = {
        {"M1e14 0 l0 2", 2.0},           {"M1e14 0 l0 0.08", 0.08},  {"M1e9 0 l0 1e-6", 1e-6},
        {"M1e12 0 l0 0.001", 0.001},     {"M1e20 0 L1e20 1e7", 1e7}, {"M1e14 0 C1e14 1 1e14 1 1e14 2", 2.0},
        {"M-1e14 0 l0.125 0", 0.125},
    };
    for (const auto& [d, length] : cases) {
        const SegmentList segments = segments_of(d);
        EXPECT_EQ(segments.size(), 1u) << d;
        EXPECT_DOUBLE_EQ(path_length_of_segments(segments, 0.0), length) << d;
    }
}

// Smallness is judged against a piece's own size, never in absolute units:
// a drawing in tiny units has the segments of the same drawing scaled up.
TEST(MeasureSegments, TinyPiecesAreGeometry) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"M0 0 L1e-10 0", 1},        {"M1e-30 1e-30 L3e-30 2e-30", 1},       {"M0 0 C1e-10 0 0 1e-10 0 0", 1},
        {"M1e-300 0 Q0 1e-300 0 0", 1}, {"M0 0 A1e-30 1e-30 0 0 1 2e-30 0", 2},  // a half turn in two pieces
    };
    for (const auto& [d, count] : cases) EXPECT_EQ(segments_of(d).size(), count) << d;
    EXPECT_DOUBLE_EQ(path_length_of_segments(segments_of("M1e-30 1e-30 L4e-30 5e-30"), 0.0), 5e-30);
    EXPECT_DOUBLE_EQ(path_length_of_segments(segments_of("M0 0 A1e-200 1e-200 0 0 1 2e-200 0"), 0.0),
                     3.141592653589793e-200);
}

TEST(MeasureSegments, LinesAndClosings) {
    const SegmentList segments = segments_of("M0 0 L3 4 Z");
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(std::get<MeasureLine>(segments[0]), (MeasureLine{{0, 0}, {3, 4}}));
    EXPECT_EQ(std::get<MeasureLine>(segments[1]), (MeasureLine{{3, 4}, {0, 0}}));
    EXPECT_EQ(path_length_of_segments(segments, 0.01), 10.0);
    // H and V read as lines; a line just above the tolerance stays.
    EXPECT_EQ(segments_of("M0 0 H10 V10").size(), 2u);
    EXPECT_EQ(segments_of("M0 0 L2e-9 0").size(), 1u);
}

TEST(MeasureSegments, CubicsCollapseOnlyWhenAllFourPointsMeet) {
    EXPECT_TRUE(segments_of("M100 100 C100.00000000000001 100 100 100.00000000000001 100 100").empty());
    // A loop back to its start with controls apart is kept.
    EXPECT_EQ(segments_of("M0 0 C10 0 10 10 0 0").size(), 1u);
    // Controls are compared with their own end only.
    EXPECT_EQ(segments_of("M0 0 C0 0 5 5 0 0").size(), 1u);
}

TEST(MeasureSegments, QuadraticRaisedToCubic) {
    const SegmentList segments = segments_of("M0 0 Q5 5 10 0");
    ASSERT_EQ(segments.size(), 1u);
    const auto& cubic = std::get<MeasureCubic>(segments[0]);
    EXPECT_EQ(cubic.control1.x, 10.0 / 3.0);
    // The doubled difference is divided before the end is added back.
    EXPECT_EQ(cubic.control2.x, 6.666666666666666);
    EXPECT_EQ(cubic.control2.y, 10.0 / 3.0);
    EXPECT_EQ(cubic.end, (Point{10, 0}));
}

TEST(MeasureSegments, ArcsBecomeCubicPieces) {
    const SegmentList half = segments_of("M0 0 A5 5 0 0 1 10 0");
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(std::get<MeasureCubic>(half.back()).end, (Point{10, 0}));
    EXPECT_NEAR(path_length_of_segments(half, 1e-9), 5.0 * M_PI, 5.0 * M_PI * 2e-4);
    // An arc without a centre form is a line.
    const SegmentList flat = segments_of("M0 0 A0 5 0 0 1 10 0");
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(std::get<MeasureLine>(flat[0]), (MeasureLine{{0, 0}, {10, 0}}));
}

TEST(MeasureSegments, ReaderMessagesPassThrough) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5", "Path data must begin with a command"},
        {"M0 0 X1", "Unsupported path command: X"},
        {"", "No SVG path tokens found"},
        {"M0 0 L1", "Unexpected end of path data"},
    };
    for (const auto& [d, message] : cases) {
        auto segments = measure_segments_from_path(d);
        ASSERT_FALSE(segments) << d;
        EXPECT_EQ(segments.error(), (Error{message, ErrorKind::Message})) << d;
    }
}

TEST(PushMeasureCubic, RefusesItemsWithoutControls) {
    SegmentList segments;
    const pathdata::PathCommandItem line{pathdata::PointSegment{}, {0, 0}, {1, 1}, 0, 'C'};
    auto pushed = push_measure_cubic(segments, line);
    ASSERT_FALSE(pushed);
    EXPECT_EQ(pushed.error().message, "Cubic segment controls must be points");
    EXPECT_TRUE(segments.empty());
}

TEST(CubicLength, StraightCurveAtOnceAndCurvedWithinTolerance) {
    EXPECT_EQ(cubic_length({0, 0}, {1, 0}, {2, 0}, {3, 0}, 0.01, 0), 3.0);
    // The arch of height 7.5 has the length 20 (to within a few 1e-8).
    const double coarse = cubic_length({0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.01, 0);
    EXPECT_NEAR(coarse, 20.00000004, 1e-8);
    const double fine = cubic_length({0, 0}, {0, 10}, {10, 10}, {10, 0}, 1e-9, 0);
    EXPECT_NEAR(fine, 20.0, 1e-7);
}

TEST(CubicLength, NonFiniteInputsEndAtOnce) {
    // Halving cannot make these finite.
    EXPECT_TRUE(std::isnan(cubic_length({0, 0}, {kNaN, 0}, {2, 0}, {3, 0}, 0.01, 0)));
    EXPECT_FALSE(std::isfinite(cubic_length({0, 0}, {kInf, 0}, {2, 0}, {3, 0}, 0.01, 0)));
    // A NaN tolerance measures at the floor, closely.
    EXPECT_NEAR(cubic_length({0, 0}, {0, 10}, {10, 10}, {10, 0}, kNaN, 0), 20.0, 1e-8);
}

// The quadratic (0,0) (1,2) (3,0) raised to a cubic, and its length.
constexpr Point kQuad[4] = {{0, 0}, {2.0 / 3.0, 4.0 / 3.0}, {3.0 + (2.0 * (1.0 - 3.0)) / 3.0, 4.0 / 3.0}, {3, 0}};
constexpr double kQuadLength = 3.7546364123171067465;

TEST(CubicLength, TightTolerancesSettleOnTheLength) {
    // Far below what chord and polygon can reach by halving: the estimate
    // settles once a split stops changing it, to within the tolerance.
    for (double tolerance : {1e-9, 1e-15, 0.0}) {
        EXPECT_NEAR(cubic_length(kQuad[0], kQuad[1], kQuad[2], kQuad[3], tolerance, 0), kQuadLength, 1e-12)
            << tolerance;
    }
    // 800 such curves at the floor of the length services.
    std::string d = "M0 0";
    for (int i = 0; i < 400; ++i) d += " q1 2 3 0 t3 0";
    EXPECT_NEAR(path_length_of_segments(segments_of(d), 0.0), 800 * kQuadLength, 1e-8);
}

TEST(CubicLength, HugeAndFarCurvesKeepTheirShape) {
    // Coordinates whose rounding exceeds the tolerance: the tolerance is
    // floored relative to the curve's size, and the rounding noise ends the
    // halving. The length scales with the curve and ignores where it lies.
    const double unit = cubic_length(kQuad[0], kQuad[1], kQuad[2], kQuad[3], 0.01, 0);
    for (double scale : {1e-6, 9.6e13, 1e100}) {
        const Point p[4] = {{kQuad[0].x * scale, 0}, {kQuad[1].x * scale, kQuad[1].y * scale},
                            {kQuad[2].x * scale, kQuad[2].y * scale}, {kQuad[3].x * scale, 0}};
        EXPECT_NEAR(cubic_length(p[0], p[1], p[2], p[3], 0.01 * scale, 0) / scale, unit, 1e-12) << scale;
        if (scale > 1.0) {
            EXPECT_NEAR(cubic_length(p[0], p[1], p[2], p[3], 1e-9, 0) / scale, kQuadLength, 1e-12) << scale;
        }
    }
    const double far = 1e12;
    EXPECT_NEAR(cubic_length({far, far}, {far, far + 10}, {far + 10, far + 10}, {far + 10, far}, 1e-9, 0), 20.0,
                1e-3);
}

// Fault: the sum started at -0.0, so a path that draws nothing measured
// -0.0.
TEST(PathLength, EmptyListIsPositiveZero) {
    const double total = path_length_of_segments({}, 0.01);
    EXPECT_EQ(total, 0.0);
    EXPECT_FALSE(std::signbit(total));
    EXPECT_FALSE(std::signbit(path_length_of_segments(segments_of("M0 0 L1 0"), 0.01)));
}

// Fault: arcs were measured through their cubic pieces, so a half circle of
// radius 50 measured 157.10167 (0.022 over 50π) whatever the tolerance.
TEST(PathLength, ArcsMeetTheToleranceAsked) {
    const double half_circle = 50.0 * M_PI;
    // The half ellipse of radii 50 and 20: 100 · E(m = 0.84), the complete
    // elliptic integral of the second kind.
    const double half_ellipse = 115.06556297832422;
    for (const double error : {1.0, 0.01, 1e-4, 1e-9, 0.0}) {
        const double circle = path_length_of_segments(segments_of("M0 0 A50 50 0 0 1 100 0"), error);
        EXPECT_NEAR(circle, half_circle, 1e-12) << error;
        const double ellipse = path_length_of_segments(segments_of("M0 0 A50 20 0 0 1 100 0"), error);
        EXPECT_NEAR(ellipse, half_ellipse, std::max(error, 1e-9)) << error;
        // Rotated, and swept the other way: the same lengths.
        EXPECT_NEAR(path_length_of_segments(segments_of("M0 0 A20 50 90 0 0 100 0"), error), half_ellipse,
                    std::max(error, 1e-9))
            << error;
    }
    // A very flat ellipse and a huge radius still end, near their true
    // lengths (a quarter of 1000 by 0.001 is 1000 and a little; the arc of
    // radius 1e12 over a chord of 10 is 10 and a little).
    EXPECT_NEAR(path_length_of_segments(segments_of("M1000 0 A1000 0.001 0 0 1 0 0.001"), 0.0), 1000.0, 1e-8);
    EXPECT_NEAR(path_length_of_segments(segments_of("M0 0 A1e12 1e12 0 0 1 10 0"), 0.0), 10.0, 1e-9);
    EXPECT_NEAR(path_length_of_segments(segments_of("M0 0 A1e12 5e11 30 0 1 10 0"), 0.0), 10.0, 1e-9);
}

TEST(PathLength, ToleranceFloor) {
    const SegmentList arch = segments_of("M0 0 C0 10 10 10 10 0");
    const double floor = path_length_of_segments(arch, 1e-9);
    for (double error : {0.0, -1.0, kNaN, 1e-12}) EXPECT_EQ(path_length_of_segments(arch, error), floor) << error;
    EXPECT_NE(path_length_of_segments(arch, 0.01), floor);
    EXPECT_EQ(floored_tolerance(kInf), kInf);
}

TEST(CubicDerivativeRoots, Cases) {
    struct Case {
        double a, b, c, d;
        std::vector<double> roots;
    };
    const std::vector<Case> cases = {
        {0, 0, 10, 10, {1.0, -0.0}},  // x of the arch: neither root strictly inside (0, 1)
        {0, 10, 10, 0, {0.5}},        // y of the arch: a linear derivative
        {1, 1, 1, 1, {}},             // constant
        {0, 1, 2, 3, {}},             // even speed: a constant derivative
        {0, 1, 0, 1, {0.5, 0.5}},     // a double root is given twice
        {0, 1, 2, 4, {}},             // negative discriminant
    };
    for (const Case& c : cases) {
        const DerivativeRoots roots = cubic_derivative_roots(c.a, c.b, c.c, c.d);
        ASSERT_EQ(roots.count, c.roots.size()) << c.a << " " << c.b << " " << c.c << " " << c.d;
        for (std::size_t i = 0; i < roots.count; ++i) {
            EXPECT_EQ(roots.values[i], c.roots[i]);
            EXPECT_EQ(std::signbit(roots.values[i]), std::signbit(c.roots[i]));
        }
    }
}

TEST(BoundingBox, CurveExtremesIncluded) {
    const auto box = path_segments_bbox(segments_of("M0 0 C0 10 10 10 10 0"));
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (BoundingBox{0, 0, 10, 7.5}));
    EXPECT_FALSE(path_segments_bbox({}));
    // Both axes turn (x once, y twice): the box reaches beyond the end points.
    const auto loop = path_segments_bbox(segments_of("M0 0 C10 -5 10 15 0 10"));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->x, 0.0);
    EXPECT_EQ(loop->x2, 7.5);
    EXPECT_LT(loop->y, -0.8);
    EXPECT_GT(loop->y2, 10.8);
}

TEST(BoundingBox, NaNNeverReplacesABound) {
    std::optional<BoundingBox> box;
    merge_point(box, {kNaN, 1});
    merge_point(box, {2, kNaN});
    merge_point(box, {-1, 5});
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (BoundingBox{-1, 1, 2, 5}));
    const SegmentList nan_line = {MeasureLine{{0, 0}, {kNaN, 3}}};
    EXPECT_EQ(*path_segments_bbox(nan_line), (BoundingBox{0, 0, 0, 3}));
}

TEST(CubicPoint, BernsteinForm) {
    const MeasureCubic arch{{0, 0}, {0, 10}, {10, 10}, {10, 0}, std::nullopt};
    EXPECT_EQ(cubic_point_at(arch, 0.0), (Point{0, 0}));
    EXPECT_EQ(cubic_point_at(arch, 1.0), (Point{10, 0}));
    EXPECT_EQ(cubic_point_at(arch, 0.5), (Point{5, 7.5}));
}

}  // namespace
}  // namespace krelo::measure
