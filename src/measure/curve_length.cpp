#include "measure/curve_length.h"

#include <cmath>

namespace krelo::measure {

namespace {

using pathdata::Point;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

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

// Both halves of a piece that is split are measured (chord and polygon)
// before either is descended into: the eight distances do not wait on each
// other, so the processor overlaps them. The sums are those of the plain
// recursion, in the same order.
double piece_length(const Piece& piece, double tolerance, std::size_t depth) {
    // A NaN makes the comparison false, so such a curve halves down to the
    // depth bound and ends there.
    if (depth > kMaxCubicDepth || tolerance >= piece.polygon - piece.chord) return (piece.chord + piece.polygon) * 0.5;
    const Point m01 = midpoint(piece.p0, piece.p1);
    const Point m12 = midpoint(piece.p1, piece.p2);
    const Point m23 = midpoint(piece.p2, piece.p3);
    const Point m012 = midpoint(m01, m12);
    const Point m123 = midpoint(m12, m23);
    const Point m = midpoint(m012, m123);
    const Piece left = make_piece(piece.p0, m01, m012, m);
    const Piece right = make_piece(m, m123, m23, piece.p3);
    const double half = tolerance * 0.5;
    return piece_length(left, half, depth + 1) + piece_length(right, half, depth + 1);
}

}  // namespace

double cubic_length(Point p0, Point p1, Point p2, Point p3, double tolerance, std::size_t depth) {
    return piece_length(make_piece(p0, p1, p2, p3), tolerance, depth);
}

double segment_length(const MeasureSegment& segment, double tolerance) {
    if (const auto* line = std::get_if<MeasureLine>(&segment)) return distance(line->start, line->end);
    const auto& cubic = std::get<MeasureCubic>(segment);
    return cubic_length(cubic.start, cubic.control1, cubic.control2, cubic.end, tolerance, 0);
}

double floored_tolerance(double error) { return error > kMinLengthTolerance ? error : kMinLengthTolerance; }

double path_length_of_segments(const SegmentList& segments, double error) {
    const double tolerance = floored_tolerance(error);
    double total = -0.0;
    for (const MeasureSegment& segment : segments) total = total + segment_length(segment, tolerance);
    return total;
}

}  // namespace krelo::measure
