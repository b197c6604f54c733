#pragma once
// The tight bounding box of a segment list, turning points of curves
// included.

#include <optional>

#include "measure/measure_segment.h"

namespace krelo::measure {

// Smallest (x, y) and largest (x2, y2) coordinates of what was merged.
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
void merge_point(std::optional<BoundingBox>& box, pathdata::Point point);

// Grows `box` by one segment as path_segments_bbox does.
void merge_segment(std::optional<BoundingBox>& box, const MeasureSegment& segment);

// The box of every segment: a line's two ends; a cubic's points at t = 0, 1
// and the roots of its x and y derivatives strictly inside (0, 1), taken in
// ascending order with values closer than 1e-12 to the last kept one
// dropped. None for an empty list.
std::optional<BoundingBox> path_segments_bbox(const SegmentList& segments);

}  // namespace krelo::measure
