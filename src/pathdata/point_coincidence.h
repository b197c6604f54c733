#pragma once
// The one coincidence tolerance of path data: the path operations, the
// optimizer passes, the writer's shorthand and line tests and the arc
// geometry all compare coordinates with it.

#include <cmath>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

inline constexpr double kCoincidenceTolerance = 1e-9;

// True when the points differ by at most 1e-9 in x and in y; a coordinate
// that is not a number never coincides.
inline bool points_coincide(Point a, Point b) {
    return std::fabs(a.x - b.x) <= kCoincidenceTolerance &&
           std::fabs(a.y - b.y) <= kCoincidenceTolerance;
}

}  // namespace krelo::pathdata
