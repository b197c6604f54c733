#include "measure/point_at_length.h"

#include <algorithm>
#include <cmath>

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

// The finest tolerance the bisection on a cubic uses.
constexpr double kMinFineTolerance = 1e-6;
constexpr int kBisectionRounds = 32;

Point lerp(Point a, Point b, double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point point_on_line(const MeasureLine& line, double remaining) {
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
// `remaining` long. When the whole curve is shorter than that, every round
// moves `lo` and t ends next to 1.
Point point_on_cubic(const MeasureCubic& cubic, double remaining, double error) {
    const double fine = error / 10.0 > kMinFineTolerance ? error / 10.0 : kMinFineTolerance;
    if (cubic.arc) return ellipse_span_point(*cubic.arc, cubic.start, cubic.end, remaining, fine);
    if (cubic_length(cubic.start, cubic.control1, cubic.control2, cubic.end, fine, 0) == 0.0) return cubic.end;
    double lo = 0.0;
    double hi = 1.0;
    for (int round = 0; round < kBisectionRounds; ++round) {
        const double mid = (lo + hi) * 0.5;
        // A NaN length moves `hi`.
        if (head_length(cubic, mid, fine) < remaining) {
            lo = mid;
        } else {
            hi = mid;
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
