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

// The span's speed as a function of the integration variable: the angle
// itself for a plain span (neither direction nor placement), else the
// angle's offset from theta_start. The point at offset s is
// centre + cos θ·U + sin θ·V with θ = theta_start + s, U and V the images
// of the ellipse's two half-axes.
class SpanSpeed {
  public:
    explicit SpanSpeed(const EllipseSpan& span)
        : span_(span), offsets_(span.start_direction.has_value() || span.placement.has_value()) {
        if (!offsets_) return;
        const Point dir = span.start_direction.value_or(Point{std::cos(span.theta_start), std::sin(span.theta_start)});
        cos_start_ = dir.x;
        sin_start_ = dir.y;
        const LinearMap m = span.placement.value_or(LinearMap{});
        const double cp = std::cos(span.phi);
        const double sp = std::sin(span.phi);
        u_ = map(m, Point{span.rx * cp, span.rx * sp});
        v_ = map(m, Point{-span.ry * sp, span.ry * cp});
    }

    bool offsets() const { return offsets_; }

    double operator()(double x) const {
        if (!offsets_) return std::hypot(span_.rx * std::sin(x), span_.ry * std::cos(x));
        const double cx = std::cos(x);
        const double sx = std::sin(x);
        const double ct = cos_start_ * cx - sin_start_ * sx;
        const double st = sin_start_ * cx + cos_start_ * sx;
        return std::hypot(ct * v_.x - st * u_.x, ct * v_.y - st * u_.y);
    }

    // The point at offset s relative to the point at offset 0 (offsets
    // only): cos θ − cos θ0 and sin θ − sin θ0 written as products, so no
    // digit is lost to the size of the radii or to the start angle.
    Point offset(double s) const {
        const double half = std::sin(s * 0.5);
        const double versine = 2.0 * half * half;
        const double sn = std::sin(s);
        const double dc = -cos_start_ * versine - sin_start_ * sn;
        const double ds = -sin_start_ * versine + cos_start_ * sn;
        return Point{dc * u_.x + ds * v_.x, dc * u_.y + ds * v_.y};
    }

  private:
    static Point map(const LinearMap& m, Point p) { return Point{m.a * p.x + m.c * p.y, m.b * p.x + m.d * p.y}; }

    const EllipseSpan& span_;
    bool offsets_;
    double cos_start_ = 1.0;
    double sin_start_ = 0.0;
    Point u_{};
    Point v_{};
};

// The integral of the speed from `a` over `step` (not negative) by the
// five-point rule.
double gauss5(const SpanSpeed& speed, double a, double step) {
    const double half = step * 0.5;
    const double mid = a + half;
    const double sum = kWeight0 * speed(mid) + kWeight1 * (speed(mid - half * kNode1) + speed(mid + half * kNode1)) +
                       kWeight2 * (speed(mid - half * kNode2) + speed(mid + half * kNode2));
    return sum * half;
}

// The integral from `a` over `step`, whose five-point estimate is `whole`:
// the sum of the halves' estimates once they change `whole` by at most
// `tolerance` (or at the depth limit), else each half refined with half the
// tolerance.
double refine(const SpanSpeed& speed, double a, double step, double whole, double tolerance, std::size_t depth) {
    const double half = step * 0.5;
    const double left = gauss5(speed, a, half);
    const double right = gauss5(speed, a + half, half);
    const double halves = left + right;
    if (depth >= kMaxSpanDepth || std::fabs(halves - whole) <= tolerance || !std::isfinite(halves)) return halves;
    return refine(speed, a, half, left, tolerance * 0.5, depth + 1) +
           refine(speed, a + half, half, right, tolerance * 0.5, depth + 1);
}

// The point on a plain span's ellipse at angle from + step, relative to the
// point at `from`: differences of sines and cosines written as products, so
// no digit is lost to the size of the radii.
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
    const SpanSpeed speed(span);
    const double step = std::fabs(span.sweep);
    if (speed.offsets()) {
        // A negative sweep covers the same offsets from its other end.
        const double a = span.sweep < 0.0 ? span.sweep : 0.0;
        const double whole = gauss5(speed, a, step);
        if (!std::isfinite(whole)) return whole;
        return refine(speed, a, step, whole, std::fmax(tolerance, whole * kRelativeToleranceFloor), 0);
    }
    // A negative sweep covers the same angles from its other end.
    const double a = span.sweep < 0.0 ? span.theta_start + span.sweep : span.theta_start;
    if (span.rx == span.ry) return span.rx * step;
    const double rough = std::max(span.rx, span.ry) * step;
    const double floored = std::fmax(tolerance, rough * kRelativeToleranceFloor);  // fmax drops a NaN tolerance
    const double whole = gauss5(speed, a, step);
    if (!std::isfinite(whole)) return whole;
    return refine(speed, a, step, whole, floored, 0);
}

Point ellipse_span_point(const EllipseSpan& span, Point start, Point end, double distance, double tolerance) {
    if (!(distance > 0.0)) return start;
    const double length = ellipse_span_length(span, tolerance);
    if (!(distance < length)) return end;
    double fraction = distance / length;  // of the sweep; exact on a circle
    if (span.rx != span.ry || span.start_direction || span.placement) {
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
    const SpanSpeed speed(span);
    const Point moved =
        speed.offsets() ? speed.offset(span.sweep * fraction) : offset(span, span.theta_start, span.sweep * fraction);
    return Point{start.x + moved.x, start.y + moved.y};
}

}  // namespace krelo::measure
