#include "measure/curve_length.h"

#include <cmath>

namespace krelo::measure {

namespace {

using pathdata::Point;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point midpoint(Point a, Point b) { return Point{a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5}; }

}  // namespace

double cubic_length(Point p0, Point p1, Point p2, Point p3, double tolerance, std::size_t depth) {
    const double chord = distance(p0, p3);
    const double polygon = (distance(p0, p1) + distance(p1, p2)) + distance(p2, p3);
    // A NaN makes the comparison false, so such a curve halves down to the
    // depth bound and ends there.
    if (depth > kMaxCubicDepth || tolerance >= polygon - chord) return (chord + polygon) * 0.5;
    const Point m01 = midpoint(p0, p1);
    const Point m12 = midpoint(p1, p2);
    const Point m23 = midpoint(p2, p3);
    const Point m012 = midpoint(m01, m12);
    const Point m123 = midpoint(m12, m23);
    const Point m = midpoint(m012, m123);
    const double half = tolerance * 0.5;
    return cubic_length(p0, m01, m012, m, half, depth + 1) + cubic_length(m, m123, m23, p3, half, depth + 1);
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
