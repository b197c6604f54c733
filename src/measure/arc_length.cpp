#include "measure/arc_length.h"

#include <algorithm>
#include <cmath>

namespace krelo::measure {

namespace {

using pathdata::Point;

// The five-point Gauss-Legendre rule on [-1, 1]: nodes 0, ±kNode1, ±kNode2.
constexpr double kNode1 = 0.5384693101056831;
constexpr double kNode2 = 0.9061798459386640;
constexpr double kWeight0 = 0.5688888888888889;
constexpr double kWeight1 = 0.4786286704993665;
constexpr double kWeight2 = 0.2369268850561891;

// The smallest tolerance, relative to the span's rough length (as for
// cubics: doubles cannot settle a length much finer).
constexpr double kRelativeToleranceFloor = 0x1p-40;

// Bisection on the angle ends here at the latest (the interval is then far
// below the angles' resolution).
constexpr int kMaxBisectionRounds = 64;

// How fast the point at angle theta moves along the ellipse.
double speed(const EllipseSpan& span, double theta) {
    return std::hypot(span.rx * std::sin(theta), span.ry * std::cos(theta));
}

// The integral of the speed from angle `a` over `step` (not negative) by
// the five-point rule.
double gauss5(const EllipseSpan& span, double a, double step) {
    const double half = step * 0.5;
    const double mid = a + half;
    const double sum = kWeight0 * speed(span, mid) +
                       kWeight1 * (speed(span, mid - half * kNode1) + speed(span, mid + half * kNode1)) +
                       kWeight2 * (speed(span, mid - half * kNode2) + speed(span, mid + half * kNode2));
    return sum * half;
}

// The integral from `a` over `step`, whose five-point estimate is `whole`:
// the sum of the halves' estimates once they change `whole` by at most
// `tolerance` (or at the depth limit), else each half refined with half the
// tolerance.
double refine(const EllipseSpan& span, double a, double step, double whole, double tolerance, std::size_t depth) {
    const double half = step * 0.5;
    const double left = gauss5(span, a, half);
    const double right = gauss5(span, a + half, half);
    const double halves = left + right;
    if (depth >= kMaxSpanDepth || std::fabs(halves - whole) <= tolerance || !std::isfinite(halves)) return halves;
    return refine(span, a, half, left, tolerance * 0.5, depth + 1) +
           refine(span, a + half, half, right, tolerance * 0.5, depth + 1);
}

// The point on the ellipse at angle from + step, relative to the point at
// `from`: differences of sines and cosines written as products, so no digit
// is lost to the size of the radii.
Point offset(const EllipseSpan& span, double from, double step) {
    const double mean = from + step * 0.5;
    const double half_step = std::sin(step * 0.5);
    const double dx = -2.0 * span.rx * std::sin(mean) * half_step;
    const double dy = 2.0 * span.ry * std::cos(mean) * half_step;
    const double c = std::cos(span.phi);
    const double s = std::sin(span.phi);
    return Point{c * dx - s * dy, s * dx + c * dy};
}

}  // namespace

double ellipse_span_length(const EllipseSpan& span, double tolerance) {
    const double step = std::fabs(span.sweep);
    // A negative sweep covers the same angles from its other end.
    const double a = span.sweep < 0.0 ? span.theta_start + span.sweep : span.theta_start;
    if (span.rx == span.ry) return span.rx * step;
    const double rough = std::max(span.rx, span.ry) * step;
    const double floored = std::fmax(tolerance, rough * kRelativeToleranceFloor);  // fmax drops a NaN tolerance
    const double whole = gauss5(span, a, step);
    if (!std::isfinite(whole)) return whole;
    return refine(span, a, step, whole, floored, 0);
}

Point ellipse_span_point(const EllipseSpan& span, Point start, Point end, double distance, double tolerance) {
    if (!(distance > 0.0)) return start;
    const double length = ellipse_span_length(span, tolerance);
    if (!(distance < length)) return end;
    double fraction = distance / length;  // of the sweep; exact on a circle
    if (span.rx != span.ry) {
        double lo = 0.0;
        double hi = 1.0;
        for (int round = 0; round < kMaxBisectionRounds; ++round) {
            const double mid = (lo + hi) * 0.5;
            if (mid == lo || mid == hi) break;
            EllipseSpan head = span;
            head.sweep = span.sweep * mid;
            if (ellipse_span_length(head, tolerance) < distance) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        fraction = (lo + hi) * 0.5;
    }
    const Point moved = offset(span, span.theta_start, span.sweep * fraction);
    return Point{start.x + moved.x, start.y + moved.y};
}

}  // namespace krelo::measure
