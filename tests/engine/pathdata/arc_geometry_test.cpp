// Arc centre form and arc-to-cubic conversion.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pathdata/arc_geometry.h"
#include "pathdata/path_items.h"
#include "pathdata/point_geometry.h"

namespace krelo::pathdata {
namespace {

constexpr double kPi = 3.141592653589793;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

PathCommandItem arc_item(Point from, double rx, double ry, double rotation, std::uint32_t large,
                         std::uint32_t sweep, Point to, std::size_t index = 3) {
    return PathCommandItem{ArcSegment{rx, ry, rotation, large, sweep}, from, to, index, 'A'};
}

TEST(ArcToCenter, ScalesRadiiThatCannotReach) {
    const auto c = arc_to_center(0, 0, 1, 1, 0, 0, 1, 10, 0);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->rx, 5, 1e-12);
    EXPECT_NEAR(c->ry, 5, 1e-12);
    EXPECT_NEAR(c->cx, 5, 1e-12);
    EXPECT_NEAR(c->cy, 0, 1e-12);
}

TEST(ArcToCenter, QuarterCircle) {
    const auto c = arc_to_center(1, 0, 1, 1, 0, 0, 1, 0, 1);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->cx, 0, 1e-15);
    EXPECT_NEAR(c->cy, 0, 1e-15);
    EXPECT_NEAR(c->theta1, 0, 1e-15);
    EXPECT_EQ(c->delta, kPi / 2);

    const auto other = arc_to_center(1, 0, 1, 1, 0, 0, 0, 0, 1);
    ASSERT_TRUE(other);
    EXPECT_NEAR(other->cx, 1, 1e-15);
    EXPECT_NEAR(other->cy, 1, 1e-15);
    EXPECT_LT(other->delta, 0);

    const auto rotated = arc_to_center(1, 0, 1, 1, 720 + 45, 0, 1, 0, 1);
    ASSERT_TRUE(rotated);
    EXPECT_NEAR(rotated->phi, kPi / 4, 1e-15);
    EXPECT_NEAR(arc_to_center(1, 0, 1, 1, -405, 0, 1, 0, 1)->phi, -kPi / 4, 1e-15);
}

TEST(ArcToCenter, DegenerateAndNonFiniteArcsFail) {
    struct Case {
        double x1, y1, rx, ry, rotation, x2, y2;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 5, 0, 10, 0},
        {0, 0, 5, 0, 0, 10, 0},
        {0, 0, 5, 5, 0, 1e-10, -1e-10},
        {0, 0, kNaN, 5, 0, 10, 0},
        {0, 0, 5, kInf, 0, 10, 0},
        {0, 0, 5, 5, kNaN, 10, 0},
        {0, 0, 5, 5, kInf, 10, 0},
        {0, 0, 5, 5, 0, kInf, 0},
        {kNaN, 0, 5, 5, 0, 10, 0},
        {0, 0, 1e-300, 1e300, 0, 10, 10},  // no finite centre form
    };
    for (const Case& c : cases) {
        const auto center = arc_to_center(c.x1, c.y1, c.rx, c.ry, c.rotation, 0, 1, c.x2, c.y2);
        ASSERT_FALSE(center) << c.rx << " " << c.ry << " " << c.rotation;
        EXPECT_EQ(center.error().message, "Degenerate arc cannot be center-parameterized");
    }
}

// Radii far larger than the chord: the arc is nearly straight and must stay so
// (the plain formulas overflow from radii of about 1e154 and lose their
// digits well before).
TEST(ArcToCenter, HugeRadiiGiveNearlyStraightArcs) {
    for (const double r : {1e7, 1e12, 1e100, 1e160, 1e200, 1e300}) {
        const auto c = arc_to_center(0, 0, r, r, 0, 0, 1, 2, 0);
        ASSERT_TRUE(c) << r;
        EXPECT_NEAR(c->cx, 1, 1e-9 * r) << r;
        EXPECT_NEAR(c->cy / r, 1, 1e-12) << r;
        EXPECT_NEAR(c->delta * r, 2, 1e-6) << r;  // the chord seen from the centre
        EXPECT_EQ(c->rx, r);
    }
}

TEST(ArcToCubics, PieceCounts) {
    struct Case {
        Point from;
        double r;
        std::uint32_t large, sweep;
        Point to;
        std::size_t pieces;
    };
    const std::vector<Case> cases = {
        {{1, 0}, 1, 0, 1, {0, 1}, 1},     // exactly a quarter turn
        {{0, 0}, 1, 0, 1, {10, 0}, 2},    // radii scaled up: a half turn
        {{1, 0}, 1, 1, 1, {0, 1}, 3},     // three quarters
        {{1, 0}, 1, 1, 0, {0.9999999, -0.001}, 4},
        {{0, 0}, 1e200, 0, 1, {2, 0}, 1},
        {{0, 0}, 1e200, 1, 1, {2, 0}, 4},  // the long way round a huge circle
    };
    for (const Case& c : cases) {
        const auto pieces = arc_to_cubic_segments(arc_item(c.from, c.r, c.r, 0, c.large, c.sweep, c.to));
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->size(), c.pieces) << c.r << " " << c.large;
        for (const auto& piece : *pieces) {
            const auto& cubic = std::get<CubicSegment>(piece.kind);
            EXPECT_TRUE(std::isfinite(cubic.c1.x) && std::isfinite(cubic.c1.y) &&
                        std::isfinite(cubic.c2.x) && std::isfinite(cubic.c2.y));
        }
    }
}

TEST(ArcToCubics, QuarterCircleIsOneCubic) {
    const auto pieces = arc_to_cubic_segments(arc_item({1, 0}, 1, 1, 0, 0, 1, {0, 1}, 7));
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 1u);
    const auto& p = (*pieces)[0];
    EXPECT_EQ(p.command, 'C');
    EXPECT_EQ(p.index, 7u);
    EXPECT_EQ(p.from, (Point{1, 0}));
    EXPECT_EQ(p.to, (Point{0, 1}));
    const auto& cubic = std::get<CubicSegment>(p.kind);
    const double k = 0.5522847498307936;
    EXPECT_NEAR(cubic.c1.x, 1, 1e-15);
    EXPECT_NEAR(cubic.c1.y, k, 1e-15);
    EXPECT_NEAR(cubic.c2.x, k, 1e-15);
    EXPECT_NEAR(cubic.c2.y, 1, 1e-15);
}

TEST(ArcToCubics, PiecesChainAndEndExactlyAtTheEndPoint) {
    const Point to{-3.3000000000000003, 7.1};
    const auto pieces = arc_to_cubic_segments(arc_item({2, 1}, 6, 4, 33, 1, 0, to));
    ASSERT_TRUE(pieces);
    ASSERT_GE(pieces->size(), 2u);
    EXPECT_EQ(pieces->front().from, (Point{2, 1}));
    for (std::size_t i = 1; i < pieces->size(); ++i) {
        EXPECT_EQ((*pieces)[i].from, (*pieces)[i - 1].to);
    }
    EXPECT_EQ(pieces->back().to, to);
}

TEST(ArcToCubics, ArcsWithoutCentreFormBecomeLines) {
    const std::vector<PathCommandItem> arcs = {
        arc_item({0, 0}, 0, 5, 0, 0, 1, {10, 0}),
        arc_item({0, 0}, 5, 0, 0, 0, 1, {10, 0}),
        arc_item({4, 4}, 5, 5, 0, 0, 1, {4, 4}),
        arc_item({0, 0}, kInf, 5, 0, 0, 1, {10, 0}),
        arc_item({0, 0}, kNaN, kNaN, 0, 0, 1, {10, 0}),
        arc_item({0, 0}, 5, 5, kNaN, 0, 1, {10, 0}),
        arc_item({0, 0}, 5, 5, -kInf, 1, 1, {10, 0}),
    };
    for (const auto& arc : arcs) {
        const auto pieces = arc_to_cubic_segments(arc);
        ASSERT_TRUE(pieces);
        ASSERT_EQ(pieces->size(), 1u);
        const auto& line = (*pieces)[0];
        EXPECT_EQ(line.command, 'L');
        EXPECT_TRUE(std::holds_alternative<PointSegment>(line.kind));
        EXPECT_EQ(line.from, arc.from);
        EXPECT_EQ(line.to, arc.to);
        EXPECT_EQ(line.index, arc.index);
    }
}

TEST(ArcToCubics, HugeRadiiStayNearTheChord) {
    for (const double r : {1e12, 1e160, 1e300}) {
        const auto pieces = arc_to_cubic_segments(arc_item({0, 0}, r, r, 20, 0, 1, {10, 0}));
        ASSERT_TRUE(pieces);
        ASSERT_EQ(pieces->size(), 1u);
        const auto& cubic = std::get<CubicSegment>((*pieces)[0].kind);
        EXPECT_NEAR(cubic.c1.x, 10.0 / 3, 1e-6) << r;
        EXPECT_NEAR(cubic.c1.y, 0, 1e-6) << r;
        EXPECT_NEAR(cubic.c2.x, 20.0 / 3, 1e-6) << r;
        EXPECT_NEAR(cubic.c2.y, 0, 1e-6) << r;
    }
}

// Fault: the start angle of a nearly straight arc of a very long ellipse
// rounds to π/2, and the long radius magnified the cosine's rounding
// (6e-17 · 1e40) into handles 20,000 long: a loop where the arc bends
// gently from (0, 0) through (-5, -10) to (-10, 5), or with the other
// sweep through (-5, 15) (a 120-digit reference).
TEST(ArcToCubics, NearlyStraightArcsOfLongEllipsesKeepTheirShape) {
    struct Case {
        std::uint32_t sweep;
        double mid_y;
        double cos_theta1;
    };
    for (const Case& c : {Case{0, -10.0, 4.5e-20}, Case{1, 15.0, 5.5e-20}}) {
        const std::uint32_t sweep = c.sweep;
        const auto pieces = arc_to_cubic_segments(arc_item({0, 0}, 1e20, 1e40, 0, 0, sweep, {-10, 5}));
        ASSERT_TRUE(pieces);
        ASSERT_EQ(pieces->size(), 1u);
        const auto& cubic = std::get<CubicSegment>((*pieces)[0].kind);
        // The middle of the piece is the middle of the sweep.
        const double mid_x = (0 + 3 * cubic.c1.x + 3 * cubic.c2.x - 10) / 8;
        const double mid_y = (0 + 3 * cubic.c1.y + 3 * cubic.c2.y + 5) / 8;
        EXPECT_NEAR(mid_x, -5.0, 1e-9) << sweep;
        EXPECT_NEAR(mid_y, c.mid_y, 1e-9) << sweep;
        const auto center = arc_to_center(0, 0, 1e20, 1e40, 0, 0, sweep, -10, 5);
        ASSERT_TRUE(center);
        EXPECT_TRUE(center->flat);
        EXPECT_NEAR(std::hypot(center->cos_theta1, center->sin_theta1), 1.0, 1e-15);
        EXPECT_NEAR(center->cos_theta1 / c.cos_theta1, 1.0, 1e-12) << sweep;
    }
}

// The box of the points of an arc's cubic pieces, each sampled at 65
// parameters.
struct Hull {
    double x = INFINITY, y = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    void add(Point p) {
        x = std::fmin(x, p.x);
        y = std::fmin(y, p.y);
        x2 = std::fmax(x2, p.x);
        y2 = std::fmax(y2, p.y);
    }
};

Hull pieces_hull(const PathCommandItem& arc) {
    Hull hull;
    hull.add(arc.from);
    const auto pieces = arc_to_cubic_segments(arc);
    EXPECT_TRUE(pieces);
    for (const PathCommandItem& piece : *pieces) {
        const auto* cubic = segment_of<CubicSegment>(piece);
        if (cubic == nullptr) {
            hull.add(piece.to);
            continue;
        }
        for (int k = 0; k <= 64; ++k) hull.add(cubic_point_at(piece.from, cubic->c1, cubic->c2, piece.to, k / 64.0));
    }
    return hull;
}

// Rotations that are multiples of 90 degrees turn exactly (the radians'
// cosine would be 6e-17): next to a tiny radius that noise swelled the
// radii by 1e4 (1e284 for 1e-300).
TEST(ArcToCenter, QuarterTurnsAreExact) {
    const struct {
        double rotation, cos_phi, sin_phi;
    } turns[] = {{0, 1, 0},     {90, 0, 1},    {180, -1, 0},  {270, 0, -1}, {-90, 0, -1},
                 {-180, -1, 0}, {-270, 0, 1},  {450, 0, 1},   {-630, 0, 1}, {720, 1, 0}};
    for (const auto& turn : turns) {
        const auto c = arc_to_center(0, 0, 5, 3, turn.rotation, 0, 1, 1, 2);
        ASSERT_TRUE(c) << turn.rotation;
        EXPECT_EQ(c->cos_phi, turn.cos_phi) << turn.rotation;
        EXPECT_EQ(c->sin_phi, turn.sin_phi) << turn.rotation;
    }
    const auto other = arc_to_center(0, 0, 5, 3, 30, 0, 1, 1, 2);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->cos_phi, std::cos(30 * 0.017453292519943295));
    for (const double tiny : {1e-20, 1e-200, 1e-300}) {
        const auto flat = arc_to_center(0, 0, 5, tiny, 90, 0, 1, 0, -3);
        ASSERT_TRUE(flat) << tiny;
        EXPECT_EQ(flat->rx, 5) << tiny;  // the chord (3) fits: no scaling
        EXPECT_EQ(flat->ry, tiny);
    }
}

// A flat ellipse (one radius negligible beside the chord) along the chord
// draws the chord for the small arc and runs out to the ellipse's tips and
// back for the large one, whatever the rotation, and however small the
// radius (its square underflows from about 1e-160).
TEST(ArcToCubics, FlatEllipsesAlongTheChordStayOnIt) {
    const struct {
        double rx, ry, rotation;
        std::uint32_t large;
        Point to;
        Hull hull;  // of the drawn arc
    } cases[] = {
        {5, 1e-20, 90, 0, {0, -3}, {0, -3, 0, 0}},     {5, 1e-20, 270, 0, {0, -3}, {0, -3, 0, 0}},
        {5, 1e-300, 90, 0, {0, -3}, {0, -3, 0, 0}},    {5, 1e-200, 0, 0, {3, 0}, {0, 0, 3, 0}},
        {5, 1e-300, 180, 0, {3, 0}, {0, 0, 3, 0}},     {1e-200, 5, 90, 0, {3, 0}, {0, 0, 3, 0}},
        {5, 1e-20, 0, 1, {3, 0}, {-3.5, 0, 6.5, 0}},   {5, 1e-250, 90, 1, {0, -3}, {0, -6.5, 0, 3.5}},
        {5, 1e-20, 45, 0, {3, 3}, {0, 0, 3, 3}},       {5, 1e-20, -135, 0, {3, 3}, {0, 0, 3, 3}},
        {5, 1e-200, 30, 0, {3 * 0.8660254037844387, 1.5}, {0, 0, 3 * 0.8660254037844387, 1.5}},
    };
    for (const auto& c : cases) {
        const Hull hull = pieces_hull(arc_item({0, 0}, c.rx, c.ry, c.rotation, c.large, 1, c.to));
        // Cubics draw a quarter of an ellipse 2.7e-4 of its radius off.
        const double slack = c.large ? 2.7e-4 * 5 : 1e-12;
        EXPECT_NEAR(hull.x, c.hull.x, slack) << c.ry << " " << c.rotation;
        EXPECT_NEAR(hull.y, c.hull.y, slack) << c.ry << " " << c.rotation;
        EXPECT_NEAR(hull.x2, c.hull.x2, slack) << c.ry << " " << c.rotation;
        EXPECT_NEAR(hull.y2, c.hull.y2, slack) << c.ry << " " << c.rotation;
    }
}

// Off the chord's direction a flat ellipse is scaled up as the SVG rules
// ask (to a half ellipse far longer than the chord), as renderers draw it.
TEST(ArcToCenter, FlatEllipsesAcrossTheChordScaleUp) {
    const auto c = arc_to_center(0, 0, 5, 1e-3, 0, 0, 1, 0, -3);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->rx, 7500, 1e-9);
    EXPECT_NEAR(c->ry, 1.5, 1e-15);
}

// Radii scaled up to reach the end point, or reaching it only up to the
// rounding of the numbers, make the chord a diameter: the centre is its
// midpoint and the sweep half a turn, exactly (rounding left about 1e-8 of
// both, enough for a third cubic piece; more where the chord is short
// beside its coordinates).
TEST(ArcToCenter, RadiiScaledUpGiveExactlyHalfTheEllipse) {
    const struct {
        Point from, to;
        double rx, ry, rotation;
    } cases[] = {
        {{30.9107, 18.6046}, {30.9107 - 6.667, 18.6046}, 3.3335, 3.3335, 0},
        {{10, 10}, {60, 30}, 40, 10, 45},
        {{0, 0}, {13000, 7}, 10000, 0.01, 30},
        {{0, 0}, {20000, 0}, 10000, 0.1, 0},
        {{343.596493, 937.71405}, {336.637577, 937.71405}, 3.479458, 3.479458, 0},
        {{637.14285, 486.64789}, {197.14285, 486.64789}, 220, 211.42857, 0},
    };
    for (const auto& c : cases) {
        for (std::uint32_t sweep : {0u, 1u}) {
            const auto center = arc_to_center(c.from.x, c.from.y, c.rx, c.ry, c.rotation, 0, sweep, c.to.x, c.to.y);
            ASSERT_TRUE(center);
            EXPECT_EQ(std::fabs(center->delta), kPi) << c.rx;
            EXPECT_EQ(center->cx, (c.from.x + c.to.x) / 2) << c.rx;
            EXPECT_EQ(center->cy, (c.from.y + c.to.y) / 2) << c.rx;
            EXPECT_EQ(arc_to_cubic_segments(arc_item(c.from, c.rx, c.ry, c.rotation, 0, sweep, c.to))->size(), 2u);
        }
    }
}

// Measurement compares an arc's end points by their own size: in tiny
// units ends 1e-30 apart are apart, while path data's convention takes
// ends within 1e-9 as one point.
TEST(ArcToCenter, EndsCompareByTheRuleAsked) {
    EXPECT_FALSE(arc_to_center(0, 0, 1e-30, 1e-30, 0, 0, 1, 2e-30, 0));
    const auto tiny = arc_to_center(0, 0, 1e-30, 1e-30, 0, 0, 1, 2e-30, 0, Coincidence::Relative);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->rx, 1e-30);
    EXPECT_DOUBLE_EQ(tiny->cx, 1e-30);
    EXPECT_EQ(std::fabs(tiny->delta), kPi);
    EXPECT_FALSE(arc_to_center(100, 0, 5, 5, 0, 1, 1, 100.00000000000003, 0, Coincidence::Relative));
    const auto pieces = arc_to_cubic_pieces(arc_item({0, 0}, 1e-30, 1e-30, 0, 0, 1, {2e-30, 0}),
                                            Coincidence::Relative);
    ASSERT_TRUE(pieces && pieces->center);
    EXPECT_EQ(pieces->items.size(), 2u);
}

TEST(ArcToCubics, RefusesOtherItems) {
    const PathCommandItem line{PointSegment{}, {0, 0}, {1, 1}, 0, 'L'};
    const auto result = arc_to_cubic_segments(line);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "arc_to_cubic_segments requires an A segment");
}

}  // namespace
}  // namespace krelo::pathdata
