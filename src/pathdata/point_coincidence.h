#pragma once
// Point coincidence, the one tolerance test of the path operations.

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
