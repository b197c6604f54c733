#pragma once
// Finiteness of points, matrices and item lists: the one set of tests that
// decide whether geometry can be written, measured or composed further.

#include <span>
#include <string_view>

#include "base/finite.h"
#include "base/result.h"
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

// The failure of every operation whose path data result would hold a number
// that is not finite: one that overflowed while it was computed (a
// transform, a conversion), or an infinity read from the text. The writer
// would print such a number as "inf" or "NaN", which no reader accepts.
inline constexpr std::string_view kNonFiniteNumberMessage = "Path data has a non-finite number (inf or NaN)";

// Nothing when items_are_finite(items); otherwise fails with
// kNonFiniteNumberMessage. Callers ask before they write or keep a result.
Result<void> require_finite_items(std::span<const PathCommandItem> items);

// True when, besides every number being finite, the span of every item
// (its `to` minus its `from`, per axis) is finite: what an arc's geometry
// and a relative number need. A path whose points lie near both ends of the
// double range has finite points but spans that overflow.
bool item_spans_are_finite(std::span<const PathCommandItem> items);

}  // namespace krelo::pathdata
