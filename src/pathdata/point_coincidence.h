#pragma once
// When two points of path data count as one. Path operations, the optimizer
// passes, the writer's shorthand and line tests and the arc geometry use the
// one absolute tolerance; measurement uses the relative rule (a few rounding
// steps of the piece's own coordinates), so a drawing in tiny units
// measures like the same drawing scaled up, and a piece longer than the
// numbers' own noise counts at any magnitude.

#include <cmath>
#include <initializer_list>
#include <limits>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

inline constexpr double kCoincidenceTolerance = 1e-9;

// True when the points differ by at most 1e-9 in x and in y; a coordinate
// that is not a number never coincides.
inline bool points_coincide(Point a, Point b) {
    return std::fabs(a.x - b.x) <= kCoincidenceTolerance &&
           std::fabs(a.y - b.y) <= kCoincidenceTolerance;
}

// How many rounding steps of a piece's largest coordinate two of its points
// may differ by and still count as one: the noise that reading relative
// numbers, turning and mapping leaves in the last bits (a rotation spreads
// the noise of either axis over both). A step is the distance between
// neighbouring doubles at that magnitude, so this is as fine as the numbers
// themselves: at 1e14, where the step is 1/64, a line 2 long is 128 steps
// and counts.
inline constexpr double kCoincidenceSteps = 4.0;

// The largest finite coordinate magnitude of a piece's points (infinities
// and NaN ignored: a point at infinity coincides with no finite one).
inline double coordinate_scale(std::initializer_list<Point> points) {
    double largest = 0.0;
    for (const Point& p : points) {
        for (const double v : {p.x, p.y}) {
            if (std::isfinite(v)) largest = std::fmax(largest, std::fabs(v));
        }
    }
    return largest;
}

// The rounding step of doubles at the magnitude `scale` (finite, not
// negative): the distance from it to the next double down (the largest
// double has none above), the smallest step for 0.
inline double rounding_step(double scale) {
    if (!(scale > 0.0)) return std::numeric_limits<double>::denorm_min();
    return scale - std::nextafter(scale, 0.0);
}

// True when the points differ by at most kCoincidenceSteps rounding steps
// of `scale` (a piece's coordinate_scale) in x and in y: exactly equal
// points always, a coordinate that is not a number never.
inline bool points_coincide_within(Point a, Point b, double scale) {
    const double tolerance = kCoincidenceSteps * rounding_step(scale);
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Which of the two rules decides that an arc's end points coincide (the
// arc is then left out, as SVG leaves out an arc that ends where it starts).
enum class Coincidence {
    Absolute,  // points_coincide: the path-data convention
    Relative,  // points_coincide_within the arc's own coordinate scale
};

}  // namespace krelo::pathdata
