#pragma once
// Small geometry on points that the reader, the writer, the measures and the
// centerline all share.

#include <cmath>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

// `p` reflected about `about`: the control point that an S or T implies from
// the previous segment's last control point.
inline Point reflect(Point about, Point p) { return Point{2.0 * about.x - p.x, 2.0 * about.y - p.y}; }

// The straight-line distance between two points.
inline double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The coordinate two thirds of the way from `from` to `to`, as
// two_thirds_toward computes it. Where the doubled difference overflows
// (ends near the top of the double range), halves of the difference are
// taken instead: the point lies between the ends, so it is finite.
inline double two_thirds_coordinate(double from, double to) {
    const double value = from + 2.0 * (to - from) / 3.0;
    if (std::isfinite(value) || !std::isfinite(from) || !std::isfinite(to)) return value;
    return from + (to * 0.5 - from * 0.5) * (4.0 / 3.0);
}

// The point two thirds of the way from `from` to `to`. The doubled
// difference is divided before `from` is added back, which fixes the last
// bit: the controls of a raised quadratic (raise_quadratic) and of a line
// drawn as a cubic come out the same wherever they are made.
inline Point two_thirds_toward(Point from, Point to) {
    return Point{two_thirds_coordinate(from.x, to.x), two_thirds_coordinate(from.y, to.y)};
}

// The point of the cubic p0, p1, p2, p3 at parameter t, in Bernstein form
// with a fixed order of operations (so every caller gets the same last
// bits): u = 1 - t, w0 = u·(u·u), w1 = ((u·u)·3)·t, w2 = (u·3)·(t·t),
// w3 = (t·t)·t, point = ((w0·p0 + w1·p1) + w2·p2) + w3·p3 per coordinate.
inline Point cubic_point_at(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1.0 - t;
    const double w0 = u * (u * u);
    const double w1 = ((u * u) * 3.0) * t;
    const double w2 = (u * 3.0) * (t * t);
    const double w3 = (t * t) * t;
    return Point{((w0 * p0.x + w1 * p1.x) + w2 * p2.x) + w3 * p3.x, ((w0 * p0.y + w1 * p1.y) + w2 * p2.y) + w3 * p3.y};
}

}  // namespace krelo::pathdata
