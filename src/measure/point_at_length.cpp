#include "measure/point_at_length.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "json/json_writer.h"
#include "measure/arc_length.h"
#include "measure/cubic_geometry.h"
#include "measure/curve_length.h"
#include "measure/measure_segment.h"
#include "measure/path_reports.h"
#include "pathdata/point_geometry.h"

namespace krelo::measure {

namespace {

using pathdata::Point;

constexpr int kBisectionRounds = 32;

// The most rounds of bisection in all: enough to halve [0, 1] down to the
// smallest double, for a point a short way along a curve of enormous size.
constexpr int kMaxBisectionRounds = 1100;

Point lerp(Point a, Point b, double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point point_on_line(const MeasureLine& line, double remaining) {
    const double dx = line.end.x - line.start.x;
    const double dy = line.end.y - line.start.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        // Ends near both ends of the double range: halves of the span are
        // finite, and so is every point between the ends.
        const double hx = line.end.x * 0.5 - line.start.x * 0.5;
        const double hy = line.end.y * 0.5 - line.start.y * 0.5;
        const double t = std::min(std::max((remaining * 0.5) / std::hypot(hx, hy), 0.0), 1.0);
        return Point{line.start.x + (hx * t) * 2.0, line.start.y + (hy * t) * 2.0};
    }
    const double length = pathdata::distance(line.start, line.end);
    if (length == 0.0) return line.end;
    const double t = std::min(std::max(remaining / length, 0.0), 1.0);
    return lerp(line.start, line.end, t);
}

// The length of the part of `cubic` over [0, t], by de Casteljau's split.
double head_length(const MeasureCubic& cubic, double t, double tolerance) {
    const Point m01 = lerp(cubic.start, cubic.control1, t);
    const Point m12 = lerp(cubic.control1, cubic.control2, t);
    const Point m23 = lerp(cubic.control2, cubic.end, t);
    const Point m012 = lerp(m01, m12, t);
    const Point m123 = lerp(m12, m23, t);
    const Point p = lerp(m012, m123, t);
    return cubic_length(cubic.start, m01, m012, p, tolerance, 0);
}

// Bisection on the parameter: the head of the curve up to t should be
// `remaining` long. After kBisectionRounds rounds it goes on while the
// heads at the two ends of the interval still differ by more than
// `spread` (a point a short way along a curve of enormous size lies at a
// tiny t), until the interval cannot be halved. When the whole curve is
// shorter than `remaining`, every round moves `lo` and t ends next to 1.
Point point_on_cubic(const MeasureCubic& cubic, double remaining, double error) {
    const double fine = floored_tolerance(error / 10.0);
    if (cubic.arc) return ellipse_span_point(*cubic.arc, cubic.start, cubic.end, remaining, fine);
    const double whole = cubic_length(cubic.start, cubic.control1, cubic.control2, cubic.end, fine, 0);
    if (whole == 0.0) return cubic.end;
    const double spread = floored_tolerance(error);
    double lo = 0.0;
    double hi = 1.0;
    double lo_length = 0.0;
    double hi_length = whole;
    for (int round = 0; round < kMaxBisectionRounds; ++round) {
        if (round >= kBisectionRounds && !(hi_length - lo_length > spread)) break;
        const double mid = (lo + hi) * 0.5;
        if (mid == lo || mid == hi) break;
        // A NaN length moves `hi`.
        const double head = head_length(cubic, mid, fine);
        if (head < remaining) {
            lo = mid;
            lo_length = head;
        } else {
            hi = mid;
            hi_length = head;
        }
    }
    return cubic_point_at(cubic, (lo + hi) * 0.5);
}

Point segment_start(const MeasureSegment& segment) {
    return std::visit([](const auto& s) { return s.start; }, segment);
}

Point segment_end(const MeasureSegment& segment) {
    return std::visit([](const auto& s) { return s.end; }, segment);
}

Point find_point(const SegmentList& segments, double distance, double error) {
    if (distance <= 0.0) return segment_start(segments.front());
    // Infinitely far is past the end, even where a segment's length
    // overflowed to infinity too.
    if (distance == std::numeric_limits<double>::infinity()) return segment_end(segments.back());
    const double walk_tolerance = floored_tolerance(error);
    double remaining = distance;
    for (const MeasureSegment& segment : segments) {
        const double length = segment_length(segment, walk_tolerance);
        if (length >= remaining) {
            if (const auto* line = std::get_if<MeasureLine>(&segment)) return point_on_line(*line, remaining);
            return point_on_cubic(std::get<MeasureCubic>(segment), remaining, error);
        }
        remaining = remaining - length;
    }
    // Past the end, or a NaN distance that no length reaches.
    return segment_end(segments.back());
}

}  // namespace

Result<std::string> point_at_length(std::string_view text, double distance, std::optional<double> error) {
    const double e = error.value_or(kDefaultLengthError);
    auto segments = measure_segments_from_path(text);
    if (!segments) return fail_value_error(segments.error().message);
    if (segments->empty()) return fail_value_error("Path contains no drawable segments");
    const Point point = find_point(*segments, distance, e);
    json::Object object;
    object.emplace("x", json::Value(point.x));
    object.emplace("y", json::Value(point.y));
    return json::write_compact(json::Value(std::move(object)));
}

}  // namespace krelo::measure
