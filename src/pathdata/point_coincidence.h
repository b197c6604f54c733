#pragma once
// When two points of path data count as one. Path operations, the optimizer
// passes, the writer's shorthand and line tests and the arc geometry use the
// one absolute tolerance; measurement uses the relative rule, so a drawing
// in tiny units measures like the same drawing scaled up.

#include <cmath>
#include <initializer_list>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

inline constexpr double kCoincidenceTolerance = 1e-9;

// True when the points differ by at most 1e-9 in x and in y; a coordinate
// that is not a number never coincides.
inline bool points_coincide(Point a, Point b) {
    return std::fabs(a.x - b.x) <= kCoincidenceTolerance &&
           std::fabs(a.y - b.y) <= kCoincidenceTolerance;
}

// The share of a piece's largest coordinate magnitude below which two of
// its points differ only by the rounding noise of reading and transforming
// them (a few thousand roundings of the coordinates' last bit; a rotation
// spreads the noise of either axis over both).
inline constexpr double kRelativeCoincidence = 0x1p-40;  // about 9.1e-13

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

// True when the points differ by at most kRelativeCoincidence of `scale`
// (a piece's coordinate_scale) in x and in y: exactly equal points always,
// a coordinate that is not a number never.
inline bool points_coincide_within(Point a, Point b, double scale) {
    const double tolerance = kRelativeCoincidence * scale;
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Which of the two rules decides that an arc's end points coincide (the
// arc is then left out, as SVG leaves out an arc that ends where it starts).
enum class Coincidence {
    Absolute,  // points_coincide: the path-data convention
    Relative,  // points_coincide_within the arc's own coordinate scale
};

}  // namespace krelo::pathdata
