#include "measure/curve_length.h"

#include <cmath>

#include "measure/arc_length.h"
#include "pathdata/point_geometry.h"

namespace krelo::measure {

namespace {

using pathdata::Point;

using pathdata::distance;

Point midpoint(Point a, Point b) { return Point{a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5}; }

// A cubic with its chord and control-polygon lengths.
struct Piece {
    Point p0, p1, p2, p3;
    double chord;
    double polygon;
};

Piece make_piece(Point p0, Point p1, Point p2, Point p3) {
    return Piece{p0, p1, p2, p3, distance(p0, p3), (distance(p0, p1) + distance(p1, p2)) + distance(p2, p3)};
}

// The piece's length estimate: the mean of chord and polygon. Its error
// shrinks about sixteenfold with each halving of a smooth curve.
double estimate(const Piece& piece) { return (piece.chord + piece.polygon) * 0.5; }

// What one measurement shares among its pieces: `noise` is the change of an
// estimate by a split that rounding alone can make.
struct Limits {
    double noise;
};

// Both halves of a piece that is split are measured (chord and polygon)
// before either is descended into: the eight distances do not wait on each
// other, so the processor overlaps them.
//
// A piece ends when its polygon is within the tolerance of its chord, or
// when splitting it changes the estimate by no more than the rounding noise
// of the coordinates: the halves' estimates are then the result, and no
// deeper split could tell a better one from noise. A NaN or infinite
// estimate ends at once: splitting cannot make it finite.
double piece_length(const Piece& piece, double tolerance, std::size_t depth, const Limits& limits) {
    const double whole = estimate(piece);
    if (depth > kMaxCubicDepth || tolerance >= piece.polygon - piece.chord || !std::isfinite(whole)) return whole;
    const Point m01 = midpoint(piece.p0, piece.p1);
    const Point m12 = midpoint(piece.p1, piece.p2);
    const Point m23 = midpoint(piece.p2, piece.p3);
    const Point m012 = midpoint(m01, m12);
    const Point m123 = midpoint(m12, m23);
    const Point m = midpoint(m012, m123);
    const Piece left = make_piece(piece.p0, m01, m012, m);
    const Piece right = make_piece(m, m123, m23, piece.p3);
    const double halves = estimate(left) + estimate(right);
    if (depth >= kMinSettleDepth && std::fabs(halves - whole) <= limits.noise) return halves;
    const double half = tolerance * 0.5;
    return piece_length(left, half, depth + 1, limits) + piece_length(right, half, depth + 1, limits);
}

// The largest coordinate magnitude of the four points (NaN ignored).
double magnitude(const Piece& piece) {
    double largest = 0.0;
    for (const Point& p : {piece.p0, piece.p1, piece.p2, piece.p3}) {
        largest = std::fmax(largest, std::fmax(std::fabs(p.x), std::fabs(p.y)));
    }
    return largest;
}

// Coordinates above this are brought down by kDownScale before a curve is
// measured (and its length scaled back up): a control polygon, a sum of
// three distances each up to 2√2 times the largest coordinate, and the
// differences taken when the curve is split then stay finite. Scaling by a
// power of two changes no digit.
constexpr double kLargeCoordinate = 0x1p1016;
constexpr double kDownScale = 0x1p-16;

Point scaled(Point p, double factor) { return Point{p.x * factor, p.y * factor}; }

}  // namespace

double cubic_length(Point p0, Point p1, Point p2, Point p3, double tolerance, std::size_t depth) {
    const Piece whole = make_piece(p0, p1, p2, p3);
    // An infinite coordinate stays as it is (scaling cannot make it finite).
    if (const double largest = magnitude(whole); largest > kLargeCoordinate && std::isfinite(largest)) {
        return cubic_length(scaled(p0, kDownScale), scaled(p1, kDownScale), scaled(p2, kDownScale),
                            scaled(p3, kDownScale), tolerance * kDownScale, depth) /
               kDownScale;
    }
    // fmax takes the floor for a NaN tolerance.
    const double floored = std::fmax(tolerance, whole.polygon * kRelativeToleranceFloor);
    return piece_length(whole, floored, depth, Limits{magnitude(whole) * kRelativeRoundingNoise});
}

double segment_length(const MeasureSegment& segment, double tolerance) {
    if (const auto* line = std::get_if<MeasureLine>(&segment)) return distance(line->start, line->end);
    const auto& cubic = std::get<MeasureCubic>(segment);
    if (cubic.arc) return ellipse_span_length(*cubic.arc, tolerance);
    return cubic_length(cubic.start, cubic.control1, cubic.control2, cubic.end, tolerance, 0);
}

double floored_tolerance(double error) { return error > 0.0 ? error : 0.0; }

double path_length_of_segments(const SegmentList& segments, double error) {
    const double tolerance = floored_tolerance(error);
    double total = 0.0;
    for (const MeasureSegment& segment : segments) total = total + segment_length(segment, tolerance);
    return total;
}

}  // namespace krelo::measure
