#pragma once
// Axis-aligned bounding boxes of points: the one box the measures and the
// optimizer's overlap tests grow and compare.

#include <optional>

#include "base/finite.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Smallest (x, y) and largest (x2, y2) coordinates of what was merged; an
// absent box (std::nullopt) is one that nothing was merged into yet.
// Invariant: built from at least one point; a bound is NaN only while every
// coordinate merged on its axis was NaN.
struct BoundingBox {
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const BoundingBox&) const = default;
};

// Grows `box` by a point: the first point makes the box, every later one
// moves each bound by fmin/fmax, so a NaN never replaces a number.
void merge_point(std::optional<BoundingBox>& box, Point point);

// Grows `box` by another box: the first box is taken as it is; for a later
// one each bound moves by fmin (or fmax) over the box's bound and both of the
// other's, so a NaN never replaces a number.
void merge_box(std::optional<BoundingBox>& box, const BoundingBox& other);

// True when the boxes share at least one point (touching counts).
inline bool boxes_meet(const BoundingBox& a, const BoundingBox& b) {
    return a.x <= b.x2 && b.x <= a.x2 && a.y <= b.y2 && b.y <= a.y2;
}

inline bool is_finite_box(const BoundingBox& box) { return all_finite({box.x, box.y, box.x2, box.y2}); }

}  // namespace krelo::pathdata
