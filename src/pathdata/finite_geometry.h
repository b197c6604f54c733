#pragma once
// Finiteness of points, matrices and item lists: the one set of tests that
// decide whether geometry can be written, measured or composed further.

#include <span>

#include "base/finite.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

inline bool is_finite_point(Point p) { return all_finite({p.x, p.y}); }

// True when all six numbers are finite.
inline bool is_finite_matrix(const AffineMatrix& m) {
    return all_finite({m.a, m.b, m.c, m.d, m.e, m.f});
}

// True when every point of the items is finite: `from`, `to` and the control
// points of C and Q (arc radii and rotation are not looked at).
bool items_have_finite_points(std::span<const PathCommandItem> items);

// True when every number of the items is finite: their points, and the
// radii and rotation of arcs.
bool items_are_finite(std::span<const PathCommandItem> items);

}  // namespace krelo::pathdata
