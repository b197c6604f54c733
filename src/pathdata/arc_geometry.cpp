// Endpoint-to-centre conversion of elliptical arcs and their replacement by
// cubic Bézier pieces.

#include "pathdata/arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "pathdata/affine_matrix.h"
#include "pathdata/degree_turn.h"
#include "pathdata/path_items.h"
#include "pathdata/point_coincidence.h"

namespace krelo::pathdata {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr const char* kDegenerate = "Degenerate arc cannot be center-parameterized";

// Below this ratio of half-chord to radius (in the ellipse's unit frame) the
// plain formulas lose most of their digits to cancellation (and overflow
// outright for radii near 1e154), so the scaled form takes over.
constexpr double kFlatRatio = 1e-6;

// The plain formulas multiply four of the radii and half-chord components:
// with each within [2^-240, 2^240] no product leaves the normal range.
constexpr double kSmallestPlain = 0x1p-240;
constexpr double kLargestPlain = 0x1p240;

// How close to 1 the squared ratio of half chord to radii (lambda, h²) may
// come from below and the chord still count as a diameter, relative to 1
// plus the end points' largest coordinate magnitude over the half chord:
// lambda carries the rounding of the radii and of the end points (whose
// difference loses digits where the chord is short beside the
// coordinates), and that noise would otherwise give the centre a distance
// from the chord's midpoint of √noise (1e-8 of the radius or more) where
// it is 0.
constexpr double kDiameterNoise = 0x1p-49;

// How far a half-chord component in the ellipse's frame may be off when the
// rotation is not a quarter turn, relative to |hx| + |hy|: the rotation in
// radians is rounded (up to 2π·2^-53), and so are its cosine, sine and the
// two products and their sum.
constexpr double kRotationNoise = 0x1p-48;

bool all_finite(const ArcCenter& c) {
    return std::isfinite(c.cx) && std::isfinite(c.cy) && std::isfinite(c.rx) &&
           std::isfinite(c.ry) && std::isfinite(c.phi) && std::isfinite(c.theta1) &&
           std::isfinite(c.delta) && std::isfinite(c.cos_theta1) && std::isfinite(c.sin_theta1);
}

double fit_sweep(double delta, std::uint32_t sweep) {
    if (sweep == 0 && delta > 0) return delta - kTwoPi;
    if (sweep != 0 && delta < 0) return delta + kTwoPi;
    return delta;
}

// The inputs shared by both computations: the rotation and the start point
// in the ellipse's axis frame, relative to the chord's midpoint.
struct ArcFrame {
    double x1, y1, x2, y2;
    double cos_phi, sin_phi, phi;
    double x1p, y1p;  // x1', y1'
    double rx, ry;    // absolute input radii
    bool opposite;    // large_arc == sweep: the centre lies on the other side
    double diameter_noise;  // 1 − lambda at most this: the chord is a diameter
    std::uint32_t sweep;

    // The centre form from the centre (cxp, cyp) in the axis frame and the
    // start direction (ux, uy) on the unit circle (not necessarily of
    // length 1).
    ArcCenter finish(double cxp, double cyp, double rx_used, double ry_used, double ux, double uy,
                     double delta) const {
        const double norm = std::hypot(ux, uy);
        return ArcCenter{cos_phi * cxp - sin_phi * cyp + (x1 + x2) / 2.0,
                         sin_phi * cxp + cos_phi * cyp + (y1 + y2) / 2.0,
                         rx_used,
                         ry_used,
                         phi,
                         cos_phi,
                         sin_phi,
                         std::atan2(uy, ux),
                         fit_sweep(delta, sweep),
                         ux / norm,
                         uy / norm,
                         false};
    }
};

// The conversion as the SVG implementation notes write it. Radii scaled up
// to reach the end point, or just reaching it, make the chord a diameter:
// the centre is its midpoint exactly (the formula's num is then 0 but for
// rounding, whose square root would move the centre and sweep by about
// 1e-8).
ArcCenter plain_center(const ArcFrame& f) {
    double rx = f.rx;
    double ry = f.ry;
    const double lambda = f.x1p * f.x1p / (rx * rx) + f.y1p * f.y1p / (ry * ry);
    if (lambda > 1.0) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const bool diameter = lambda > 1.0 - f.diameter_noise;
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double den = rx2 * f.y1p * f.y1p + ry2 * f.x1p * f.x1p;
    const double num = rx2 * ry2 - rx2 * f.y1p * f.y1p - ry2 * f.x1p * f.x1p;
    double k = 0.0;
    if (den != 0.0 && !diameter) {
        const double q = num / den;
        k = q > 0.0 ? std::sqrt(q) : 0.0;  // negative or NaN counts as 0
    }
    if (f.opposite) k = -k;
    const double cxp = k * rx * f.y1p / ry;
    const double cyp = -k * ry * f.x1p / rx;
    const double ux = (f.x1p - cxp) / rx;
    const double uy = (f.y1p - cyp) / ry;
    const double vx = (-f.x1p - cxp) / rx;
    const double vy = (-f.y1p - cyp) / ry;
    const double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    ArcCenter c = f.finish(cxp, cyp, rx, ry, ux, uy, delta);
    if (!std::isfinite(den) || !std::isfinite(num)) c.cx = NAN;  // overflowed: not usable
    return c;
}

// The same conversion in the ellipse's unit frame, where no square of a
// radius appears: with p = (x1'/rx, y1'/ry) and h = |p|, the centre is k·(b,
// -a) scaled back by the radii, k = ±√(1−h²)/h, and the sweep follows from
// cross(u,v) = 2kh² and dot(u,v) = h²(k²−1) in closed form, so a nearly
// straight arc keeps its digits, and radii far from 1 neither overflow nor
// underflow.
ArcCenter scaled_center(const ArcFrame& f, double a, double b, double h) {
    const bool flat = h < kFlatRatio;
    double rx = f.rx;
    double ry = f.ry;
    if (h > 1.0) {  // radii too small: scale them so the ellipse just reaches
        rx *= h;
        ry *= h;
        a /= h;
        b /= h;
        h = 1.0;
    }
    const double sign = f.opposite ? -1.0 : 1.0;
    const double gap = 1.0 - h * h;
    const double q = gap > f.diameter_noise ? std::sqrt(gap) : 0.0;  // a diameter (see plain_center)
    const double ka = sign * q * (a / h);
    const double kb = sign * q * (b / h);
    const double cxp = kb * rx;
    const double cyp = -ka * ry;
    const double delta = std::atan2(sign * 2.0 * q * h, q * q - h * h);
    ArcCenter c = f.finish(cxp, cyp, rx, ry, a - kb, b + ka, delta);
    c.flat = flat;
    return c;
}

bool plain_range(double value) { return value == 0.0 || (value >= kSmallestPlain && value <= kLargestPlain); }

bool ends_coincide(Point start, Point end, Coincidence rule) {
    if (rule == Coincidence::Absolute) return points_coincide(start, end);
    return points_coincide_within(start, end, coordinate_scale({start, end}));
}

}  // namespace

Result<ArcCenter> arc_to_center(double x1, double y1, double rx, double ry, double rotation,
                                std::uint32_t large_arc, std::uint32_t sweep, double x2, double y2,
                                Coincidence ends) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rotation)) {
        return fail(kDegenerate);
    }
    if (rx == 0.0 || ry == 0.0 || ends_coincide(Point{x1, y1}, Point{x2, y2}, ends)) {
        return fail(kDegenerate);
    }
    ArcFrame f{};
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    const double reduced = std::fmod(rotation, 360.0);
    f.phi = reduced * kDegreesToRadians;
    const DegreeTurn turn = turn_of_degrees(rotation);
    f.cos_phi = turn.cos;
    f.sin_phi = turn.sin;
    const double hx = (x1 - x2) / 2.0;
    const double hy = (y1 - y2) / 2.0;
    f.x1p = f.cos_phi * hx + f.sin_phi * hy;
    f.y1p = f.cos_phi * hy - f.sin_phi * hx;
    if (!turn.exact) {
        // A chord along an axis of the ellipse (up to the rotation's
        // rounding) lies along it: next to a tiny radius, the noise would
        // swell the radii by noise over radius.
        const double noise = kRotationNoise * (std::fabs(hx) + std::fabs(hy));
        if (std::fabs(f.x1p) <= noise) f.x1p = 0.0;
        if (std::fabs(f.y1p) <= noise) f.y1p = 0.0;
    }
    f.rx = std::fabs(rx);
    f.ry = std::fabs(ry);
    f.opposite = large_arc == sweep;
    f.sweep = sweep;
    f.diameter_noise =
        kDiameterNoise * (1.0 + coordinate_scale({Point{x1, y1}, Point{x2, y2}}) / std::hypot(hx, hy));

    const double a = f.x1p / f.rx;
    const double b = f.y1p / f.ry;
    const double h = std::hypot(a, b);
    if (h >= kFlatRatio && plain_range(f.rx) && plain_range(f.ry) && plain_range(std::fabs(f.x1p)) &&
        plain_range(std::fabs(f.y1p))) {
        const ArcCenter c = plain_center(f);
        if (all_finite(c)) return c;
    }
    if (!(h > 0.0) || !std::isfinite(h)) return fail(kDegenerate);
    const ArcCenter c = scaled_center(f, a, b, h);
    if (!all_finite(c) || !(c.rx > 0.0) || !(c.ry > 0.0)) return fail(kDegenerate);
    return c;
}

namespace {

Point ellipse_point(const ArcCenter& c, double theta) {
    const double ct = std::cos(theta);
    const double st = std::sin(theta);
    return Point{c.cx + c.rx * c.cos_phi * ct - c.ry * c.sin_phi * st,
                 c.cy + c.rx * c.sin_phi * ct + c.ry * c.cos_phi * st};
}

// The derivative at the angle whose cosine and sine are ct and st.
Point ellipse_derivative_at(const ArcCenter& c, double ct, double st) {
    return Point{-c.rx * c.cos_phi * st - c.ry * c.sin_phi * ct,
                 -c.rx * c.sin_phi * st + c.ry * c.cos_phi * ct};
}

Point ellipse_derivative(const ArcCenter& c, double theta) {
    return ellipse_derivative_at(c, std::cos(theta), std::sin(theta));
}

// The derivative at theta1 + offset, the angle taken from the start
// direction by the addition formulas (see ArcCenter::cos_theta1).
Point flat_derivative(const ArcCenter& c, double offset) {
    const double co = std::cos(offset);
    const double so = std::sin(offset);
    return ellipse_derivative_at(c, c.cos_theta1 * co - c.sin_theta1 * so, c.sin_theta1 * co + c.cos_theta1 * so);
}

// The point of `arc` at fraction `t` of its sweep.
class ArcPoints {
  public:
    explicit ArcPoints(const DrawnArc& arc) : arc_(arc) {
        auto form = arc_to_center(arc.start.x, arc.start.y, arc.rx, arc.ry, arc.rotation, arc.large_arc,
                                  arc.sweep, arc.end.x, arc.end.y, Coincidence::Absolute);
        if (form) center_ = *form;
    }

    Point at(double t) const {
        if (!center_) return Point{arc_.start.x + t * (arc_.end.x - arc_.start.x), arc_.start.y + t * (arc_.end.y - arc_.start.y)};
        return ellipse_point(*center_, center_->theta1 + t * center_->delta);
    }

  private:
    const DrawnArc& arc_;
    std::optional<ArcCenter> center_;
};

}  // namespace

ArcSamples sample_arc(const DrawnArc& arc) {
    const ArcPoints points(arc);
    ArcSamples samples;
    constexpr int kSteps = static_cast<int>(std::tuple_size_v<decltype(samples.points)>) - 1;
    for (int k = 0; k <= kSteps; ++k) {
        samples.points[static_cast<std::size_t>(k)] = points.at(static_cast<double>(k) / kSteps);
    }
    return samples;
}

double arc_drawing_distance(const ArcSamples& a, const ArcSamples& b) {
    double largest = 0.0;
    for (std::size_t k = 0; k < a.points.size(); ++k) {
        const Point p = a.points[k];
        const Point q = b.points[k];
        const double distance = std::hypot(p.x - q.x, p.y - q.y);
        if (!(distance <= largest)) largest = std::isnan(distance) ? INFINITY : distance;
    }
    return largest;
}

double arc_drawing_distance(const DrawnArc& a, const DrawnArc& b) {
    return arc_drawing_distance(sample_arc(a), sample_arc(b));
}

// The samples are c + R(φ)·(rx cos θ, ry sin θ) at θ = θ1 + t·Δ, t in [0, 1],
// with R(φ) the same rotation for both arcs. Two samples at the same t thus
// differ by at most |Δc| + max(|Δrx|, |Δry|) + max(rx, ry)·|Δθ|, and
// |Δθ| ≤ |Δθ1| + |ΔΔ| (θ1 is compared as computed: a pair on either side of
// ±π just gives a bound too large to use). Each sample is computed with an
// error of a few ulps of |cx| + |cy| + rx + ry; 1e-14 of it covers that.
double center_forms_distance_bound(const ArcCenter& a, const ArcCenter& b) {
    if (a.phi != b.phi) return INFINITY;
    const double centre = std::hypot(a.cx - b.cx, a.cy - b.cy);
    const double radii = std::max(std::fabs(a.rx - b.rx), std::fabs(a.ry - b.ry));
    const double angle = std::fabs(a.theta1 - b.theta1) + std::fabs(a.delta - b.delta);
    const double rounding = 1e-14 * (std::fabs(a.cx) + std::fabs(a.cy) + a.rx + a.ry + std::fabs(b.cx) +
                                     std::fabs(b.cy) + b.rx + b.ry);
    const double bound = centre + radii + std::max({a.rx, a.ry, b.rx, b.ry}) * angle + rounding;
    return std::isnan(bound) ? INFINITY : bound;
}

Result<ArcPieces> arc_to_cubic_pieces(const PathCommandItem& item, Coincidence ends) {
    const auto* arc = segment_of<ArcSegment>(item);
    if (arc == nullptr) return fail("arc_to_cubic_segments requires an A segment");
    const auto form = arc_to_center(item.from.x, item.from.y, arc->rx, arc->ry, arc->rotation, arc->large_arc,
                                    arc->sweep, item.to.x, item.to.y, ends);
    if (!form) return ArcPieces{std::nullopt, {line_item(item.from, item.to, item.index)}};
    const ArcCenter& c = *form;
    // |delta| <= 2π, so at most four quarter turns; the clamp only guards
    // against rounding at exactly 2π.
    const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(c.delta) / kHalfPi)), 1, 4);
    const double step = c.delta / n;

    ArcPieces out{c, {}};
    std::vector<PathCommandItem>& pieces = out.items;
    pieces.reserve(static_cast<std::size_t>(n));
    Point start = item.from;
    for (int i = 0; i < n; ++i) {
        const double ta = c.theta1 + i * step;
        const double tb = ta + step;
        // In a flat arc the step is far below the angles' resolution, so the
        // difference tb − ta would lose it.
        const double t = 4.0 / 3.0 * std::tan((c.flat ? step : tb - ta) / 4.0);
        const Point da = c.flat ? flat_derivative(c, i * step) : ellipse_derivative(c, ta);
        const Point db = c.flat ? flat_derivative(c, (i + 1) * step) : ellipse_derivative(c, tb);
        const Point pb = ellipse_point(c, tb);
        const Point end = i == n - 1 ? item.to : pb;
        Point c1;
        Point c2;
        if (c.flat) {
            // A far-away centre would cost the points their digits: hang the
            // handles on the pieces' own end points instead.
            c1 = Point{start.x + t * da.x, start.y + t * da.y};
            c2 = Point{end.x - t * db.x, end.y - t * db.y};
        } else {
            const Point pa = ellipse_point(c, ta);
            c1 = Point{pa.x + t * da.x, pa.y + t * da.y};
            c2 = Point{pb.x - t * db.x, pb.y - t * db.y};
        }
        pieces.push_back(cubic_item(start, c1, c2, end, item.index));
        start = end;
    }
    return out;
}

Result<std::vector<PathCommandItem>> arc_to_cubic_segments(const PathCommandItem& item) {
    auto pieces = arc_to_cubic_pieces(item, Coincidence::Absolute);
    if (!pieces) return forward(pieces.error());
    return std::move(pieces->items);
}

}  // namespace krelo::pathdata
