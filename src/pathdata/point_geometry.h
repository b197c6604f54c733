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

}  // namespace krelo::pathdata
