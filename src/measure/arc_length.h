#pragma once
// Lengths, points and extremes of elliptical arcs, measured on the ellipse
// itself.
//
// An arc is drawn as cubic pieces, but a cubic only approximates a quarter
// of an ellipse (a quarter circle's cubic is 2.7e-4 of the radius off), so
// its length and box would be off by far more than a fine tolerance allows.
// The measures here follow the ellipse: a circle's length is exact (radius
// times angle), an ellipse's is integrated numerically to the tolerance
// asked, and a box takes the ellipse's own turning points.

#include <cstddef>
#include <optional>

#include "pathdata/bounding_box.h"
#include "pathdata/path_model.h"

namespace krelo::measure {

// The part of an ellipse that one cubic piece of an arc stands for: the
// radii of the ellipse and the cosine and sine of its x-axis rotation, the
// parameter angle where the piece starts and the angle it sweeps (negative
// for a sweep flag of 0). The sweep is kept rather than the end angle: the
// piece of a nearly straight arc sweeps far less than the start angle's
// last digit.
//
// `start_direction` holds the cosine (x) and sine (y) of theta_start where
// theta_start itself has lost the digits that matter (a nearly straight
// arc, see pathdata::ArcCenter). `placement` is the linear part of the
// transform the ellipse is drawn under, its translation (e, f) zero (the
// span is then the image of the ellipse; a translation plays no part in
// lengths). With either set, the
// span is parametrised by the angle's offset from theta_start.
// Invariant: rx and ry finite and positive, cos_phi² + sin_phi² = 1 to
// rounding, the angles finite, the sweep at most a quarter turn (as
// arc_to_cubic_segments cuts arcs); the direction, when set, of length 1 to
// rounding; the placement's entries finite.
struct EllipseSpan {
    double rx = 0.0;
    double ry = 0.0;
    double cos_phi = 1.0;
    double sin_phi = 0.0;
    double theta_start = 0.0;
    double sweep = 0.0;
    std::optional<pathdata::Point> start_direction;
    std::optional<pathdata::AffineMatrix> placement;
    bool operator==(const EllipseSpan&) const = default;
};

// The deepest halving of a span's angle range while it is integrated: at
// most 2^16 intervals of five evaluations each, whatever the tolerance.
inline constexpr std::size_t kMaxSpanDepth = 15;

// The length of the span. A circle's (rx == ry, neither direction nor
// placement set) is rx times the angle, exact to rounding. Any other is the
// integral of its speed over the angles by five-point Gauss-Legendre rule,
// each interval halved until its halves change the estimate by at most its
// share of the tolerance (halved with every level) or kMaxSpanDepth is
// reached. The tolerance is first raised to 2^-40 of the span's rough
// length (doubles settle nothing finer; a NaN tolerance takes that floor):
// the larger radius times the sweep, or with a direction or placement set
// the first estimate itself (which a far larger radius does not inflate).
//
// On a long, thin ellipse (its smaller half-axis below 1/64 of the larger,
// after the placement) the speed drops sharply near the ends of the long
// axis, over an angle of about the ratio of the half-axes: there the range
// is cut at each such minimum and into pieces halving in size towards it,
// down to that width, each integrated as above with its share of the
// tolerance, so a sharp turn is resolved however thin the ellipse.
//
// A singular placement gives the length of the image traced back and
// forth along its line (0 for the zero map).
double ellipse_span_length(const EllipseSpan& span, double tolerance);

// The point `distance` along the span, which starts at `start` (the
// point of the ellipse at theta_start) and ends at `end`: `start` for a
// distance of 0 or less, `end` for the span's length or more (and for NaN).
// In between, the angle is found from the lengths (directly on a circle, by
// bisection with ellipse_span_length at `tolerance` on an ellipse), and the
// point is taken as `start` plus the offset along the ellipse (under the
// placement, when set), so an arc of a far-away centre keeps its digits.
pathdata::Point ellipse_span_point(const EllipseSpan& span, pathdata::Point start, pathdata::Point end,
                                   double distance, double tolerance);

// Grows `box` by the span (starting at `start`, ending at `end`): its two
// ends, then the points strictly inside the sweep where the x or the y
// coordinate of the ellipse (under the placement) turns, in that order.
// Each turning point is `start` plus its offset along the ellipse, at the
// angle where that coordinate's derivative vanishes.
void merge_ellipse_span(std::optional<pathdata::BoundingBox>& box, const EllipseSpan& span, pathdata::Point start,
                        pathdata::Point end);

}  // namespace krelo::measure
