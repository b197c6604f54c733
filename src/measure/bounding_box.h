#pragma once
// The tight bounding box of a segment list, turning points of curves
// included. The box itself and its point merging are pathdata's.

#include <optional>

#include "measure/measure_segment.h"
#include "pathdata/bounding_box.h"

namespace krelo::measure {

using pathdata::BoundingBox;
using pathdata::merge_point;

// Grows `box` by one segment as path_segments_bbox does.
void merge_segment(std::optional<BoundingBox>& box, const MeasureSegment& segment);

// The box of every segment: a line's two ends; a cubic's points at t = 0, 1
// and the roots of its x and y derivatives strictly inside (0, 1), taken in
// ascending order with values closer than 1e-12 to the last kept one
// dropped; a piece of an arc's ends and the turning points of its part of
// the ellipse (merge_ellipse_span), not its cubic's. None for an empty
// list.
std::optional<BoundingBox> path_segments_bbox(const SegmentList& segments);

}  // namespace krelo::measure
