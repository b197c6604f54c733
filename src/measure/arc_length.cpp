#include "measure/arc_length.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "pathdata/affine_matrix.h"

namespace krelo::measure {

namespace {

using pathdata::Point;

constexpr double kPi = 3.141592653589793;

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

// A speed minimum is sharp, and the range is cut and graded towards it,
// when its width (the smaller half-axis over the larger, nearly) is below
// this: wider ones the rule and the halving resolve as they are.
constexpr double kSharpTurnWidth = 1.0 / 64.0;

// The most pieces a range is graded into towards a sharp minimum: the last
// piece is then 2^-60 of the range, whose share of the length lies far
// below the tolerance floor.
constexpr int kMaxGrading = 60;

// Where a span's speed has its minima, in the integration variable: at
// `first` + kπ for every integer k, each `width` wide (in angle).
struct SpeedMinima {
    double first = 0.0;
    double width = 0.0;
};

// The span's ellipse as the image of its half-axes U and V (under the
// placement, when set): the point at angle θ is centre + cos θ·U + sin θ·V.
// The integration variable is the angle itself for a plain span (neither
// direction nor placement), else the angle's offset from theta_start; the
// offsets of points are always taken from theta_start.
class SpanFrame {
  public:
    explicit SpanFrame(const EllipseSpan& span)
        : span_(span), offsets_(span.start_direction.has_value() || span.placement.has_value()) {
        if (offsets_) {
            const Point dir =
                span.start_direction.value_or(Point{std::cos(span.theta_start), std::sin(span.theta_start)});
            cos_start_ = dir.x;
            sin_start_ = dir.y;
        }
        const pathdata::AffineMatrix m = span.placement.value_or(pathdata::AffineMatrix{});
        u_ = pathdata::apply(m, Point{span.rx * span.cos_phi, span.rx * span.sin_phi});
        v_ = pathdata::apply(m, Point{-span.ry * span.sin_phi, span.ry * span.cos_phi});
    }

    bool offsets() const { return offsets_; }

    double speed(double x) const {
        if (!offsets_) return std::hypot(span_.rx * std::sin(x), span_.ry * std::cos(x));
        const double cx = std::cos(x);
        const double sx = std::sin(x);
        const double ct = cos_start_ * cx - sin_start_ * sx;
        const double st = sin_start_ * cx + cos_start_ * sx;
        return std::hypot(ct * v_.x - st * u_.x, ct * v_.y - st * u_.y);
    }

    // The point at offset s from theta_start relative to the point there:
    // differences of sines and cosines written as products, so no digit is
    // lost to the size of the radii or to the start angle.
    Point offset(double s) const {
        if (!offsets_) {
            const double mean = span_.theta_start + s * 0.5;
            // The radius multiplies last: twice a radius near the largest
            // double would overflow where the move itself does not.
            const double half_step = std::sin(s * 0.5);
            const double dx = -span_.rx * (2.0 * std::sin(mean) * half_step);
            const double dy = span_.ry * (2.0 * std::cos(mean) * half_step);
            return Point{span_.cos_phi * dx - span_.sin_phi * dy, span_.sin_phi * dx + span_.cos_phi * dy};
        }
        const double half = std::sin(s * 0.5);
        const double versine = 2.0 * half * half;
        const double sn = std::sin(s);
        const double dc = -cos_start_ * versine - sin_start_ * sn;
        const double ds = -sin_start_ * versine + cos_start_ * sn;
        return Point{dc * u_.x + ds * v_.x, dc * u_.y + ds * v_.y};
    }

    // The derivative at theta_start (D) and the point there less the
    // centre (E): at offset x the derivative is cos x·D − sin x·E.
    Point start_derivative() const {
        const auto [c, s] = start_direction();
        return Point{c * v_.x - s * u_.x, c * v_.y - s * u_.y};
    }
    Point start_radius() const {
        const auto [c, s] = start_direction();
        return Point{c * u_.x + s * v_.x, c * u_.y + s * v_.y};
    }

    // The speed's minima when they are sharp (see kSharpTurnWidth), else
    // none. The squared speed at offset x is p + A·cos 2x + B·sin 2x with
    // p = (|D|² + |E|²)/2, A = (|D|² − |E|²)/2 and B = −D·E: its minima
    // lie where 2x = atan2(B, A) + π; the half-axes are σ1² = p + √(A²+B²)
    // and σ2 = |det(D, E)|/σ1, and a minimum is σ2/√(σ1² − σ2²) wide.
    std::optional<SpeedMinima> sharp_minima() const {
        if (!offsets_) {
            if (span_.rx == span_.ry) return std::nullopt;
            const double large = std::max(span_.rx, span_.ry);
            const double small = std::min(span_.rx, span_.ry);
            const double width = small / std::sqrt((large - small) * (large + small));
            if (!(width < kSharpTurnWidth)) return std::nullopt;
            return SpeedMinima{span_.rx > span_.ry ? 0.0 : kPi / 2.0, width};
        }
        Point d = start_derivative();
        Point e = start_radius();
        // Brought near 1 by a power of two, so no square overflows.
        const double size = std::fmax(std::fmax(std::fabs(d.x), std::fabs(d.y)), std::fmax(std::fabs(e.x), std::fabs(e.y)));
        if (!(size > 0.0) || !std::isfinite(size)) return std::nullopt;
        const int exponent = std::ilogb(size);
        d = Point{std::scalbn(d.x, -exponent), std::scalbn(d.y, -exponent)};
        e = Point{std::scalbn(e.x, -exponent), std::scalbn(e.y, -exponent)};
        const double dd = d.x * d.x + d.y * d.y;
        const double ee = e.x * e.x + e.y * e.y;
        const double a = (dd - ee) * 0.5;
        const double b = -(d.x * e.x + d.y * e.y);
        const double amplitude = std::hypot(a, b);
        const double large = std::sqrt((dd + ee) * 0.5 + amplitude);
        const double small = std::fabs(d.x * e.y - d.y * e.x) / large;
        const double width = small / std::sqrt(2.0 * amplitude);
        if (!(width < kSharpTurnWidth)) return std::nullopt;
        return SpeedMinima{(std::atan2(b, a) + kPi) * 0.5, width};
    }

  private:
    // The cosine and sine of theta_start (a plain span's lengths and
    // points need neither).
    std::pair<double, double> start_direction() const {
        if (offsets_) return {cos_start_, sin_start_};
        return {std::cos(span_.theta_start), std::sin(span_.theta_start)};
    }

    const EllipseSpan& span_;
    bool offsets_;
    double cos_start_ = 1.0;  // set for offsets
    double sin_start_ = 0.0;
    Point u_{};
    Point v_{};
};

// The integral of the speed from `a` over `step` (not negative) by the
// five-point rule. Each speed is scaled by the half step before the sum:
// speeds near the largest double over a step far below 1 (a nearly straight
// piece of a huge ellipse) sum to a finite length, never to infinity.
double gauss5(const SpanFrame& frame, double a, double step) {
    const double half = step * 0.5;
    const double mid = a + half;
    const auto at = [&](double x) { return frame.speed(x) * half; };
    return kWeight0 * at(mid) + kWeight1 * (at(mid - half * kNode1) + at(mid + half * kNode1)) +
           kWeight2 * (at(mid - half * kNode2) + at(mid + half * kNode2));
}

// The integral from `a` over `step`, whose five-point estimate is `whole`:
// the sum of the halves' estimates once they change `whole` by at most
// `tolerance` (or at the depth limit), else each half refined with half the
// tolerance.
double refine(const SpanFrame& frame, double a, double step, double whole, double tolerance, std::size_t depth) {
    const double half = step * 0.5;
    const double left = gauss5(frame, a, half);
    const double right = gauss5(frame, a + half, half);
    const double halves = left + right;
    if (depth >= kMaxSpanDepth || std::fabs(halves - whole) <= tolerance || !std::isfinite(halves)) return halves;
    return refine(frame, a, half, left, tolerance * 0.5, depth + 1) +
           refine(frame, a + half, half, right, tolerance * 0.5, depth + 1);
}

double integral(const SpanFrame& frame, double a, double step, double tolerance) {
    return refine(frame, a, step, gauss5(frame, a, step), tolerance, 0);
}

// The distance from x to the nearest minimum.
double distance_to_minimum(const SpeedMinima& minima, double x) {
    return std::fabs(std::remainder(x - minima.first, kPi));
}

// The integral over [lo, hi], which holds no minimum inside: cut into
// pieces halving in size towards the end nearer a minimum, down to the
// larger of the minimum's width and its distance from that end (each piece
// is then smooth at its own size), each with its share of the tolerance.
double graded_integral(const SpanFrame& frame, const SpeedMinima& minima, double lo, double hi, double tolerance) {
    const double length = hi - lo;
    const double near_lo = distance_to_minimum(minima, lo);
    const double near_hi = distance_to_minimum(minima, hi);
    const bool toward_lo = near_lo <= near_hi;
    const double finest = std::fmax(std::fmin(near_lo, near_hi), minima.width);
    // A minimum of no width (a flattened image) is graded to the last level.
    const double wanted = finest >= length ? 0.0 : std::ceil(std::log2(length / finest));
    const int levels = static_cast<int>(std::fmin(wanted, static_cast<double>(kMaxGrading)));
    double total = 0.0;
    double outer = length;  // the pieces left lie within `outer` of the graded end
    for (int level = 0; level < levels; ++level) {
        const double inner = outer * 0.5;
        const double start = toward_lo ? lo + inner : hi - outer;
        total += integral(frame, start, outer - inner, tolerance * ((outer - inner) / length));
        outer = inner;
    }
    return total + integral(frame, toward_lo ? lo : hi - outer, outer, tolerance * (outer / length));
}

// The integral from `a` over `step`, cut at every speed minimum inside and
// graded towards the minima.
double integral_with_minima(const SpanFrame& frame, const SpeedMinima& minima, double a, double step,
                            double tolerance) {
    const double end = a + step;
    double total = 0.0;
    double lo = a;
    // The first minimum above a; the range spans at most a quarter turn and
    // minima lie a half turn apart, so this visits one or two.
    for (double m = minima.first + std::ceil((a - minima.first) / kPi) * kPi; m < end; m += kPi) {
        if (!(m > lo)) continue;
        total += graded_integral(frame, minima, lo, m, tolerance * ((m - lo) / step));
        lo = m;
    }
    return total + graded_integral(frame, minima, lo, end, tolerance * ((end - lo) / step));
}

// The integral from `a` over `step`, whose first estimate is `whole`.
double span_integral(const SpanFrame& frame, double a, double step, double whole, double tolerance) {
    const std::optional<SpeedMinima> minima = frame.sharp_minima();
    if (!minima || !(step > 0.0)) return refine(frame, a, step, whole, tolerance, 0);
    return integral_with_minima(frame, *minima, a, step, tolerance);
}

}  // namespace

double ellipse_span_length(const EllipseSpan& span, double tolerance) {
    const SpanFrame frame(span);
    const double step = std::fabs(span.sweep);
    if (frame.offsets()) {
        // A negative sweep covers the same offsets from its other end.
        const double a = span.sweep < 0.0 ? span.sweep : 0.0;
        const double whole = gauss5(frame, a, step);
        if (!std::isfinite(whole)) return whole;
        return span_integral(frame, a, step, whole, std::fmax(tolerance, whole * kRelativeToleranceFloor));
    }
    // A negative sweep covers the same angles from its other end.
    const double a = span.sweep < 0.0 ? span.theta_start + span.sweep : span.theta_start;
    if (span.rx == span.ry) return span.rx * step;
    const double rough = std::max(span.rx, span.ry) * step;
    const double floored = std::fmax(tolerance, rough * kRelativeToleranceFloor);  // fmax drops a NaN tolerance
    const double whole = gauss5(frame, a, step);
    if (!std::isfinite(whole)) return whole;
    return span_integral(frame, a, step, whole, floored);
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
    const Point moved = SpanFrame(span).offset(span.sweep * fraction);
    return Point{start.x + moved.x, start.y + moved.y};
}

void merge_ellipse_span(std::optional<pathdata::BoundingBox>& box, const EllipseSpan& span, Point start, Point end) {
    pathdata::merge_point(box, start);
    pathdata::merge_point(box, end);
    const SpanFrame frame(span);
    const Point d = frame.start_derivative();
    const Point e = frame.start_radius();
    const double lo = std::fmin(span.sweep, 0.0);
    const double hi = std::fmax(span.sweep, 0.0);
    // The x coordinate turns where cos s·d.x = sin s·e.x, every half turn;
    // the sweep is at most a quarter turn, so one of three lies inside.
    for (const auto& [along, across] : {std::pair{d.x, e.x}, std::pair{d.y, e.y}}) {
        const double turn = std::atan2(along, across);
        for (const double s : {turn - kPi, turn, turn + kPi}) {
            if (!(s > lo && s < hi)) continue;
            const Point moved = frame.offset(s);
            pathdata::merge_point(box, Point{start.x + moved.x, start.y + moved.y});
        }
    }
}

}  // namespace krelo::measure
