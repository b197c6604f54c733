#pragma once
// The measurable pieces of a path: straight lines and cubic Bézier curves.
//
// Measurement never works on path items directly. A path is first flattened
// into a list of `MeasureSegment`s: moves vanish, quadratics are raised to
// cubics, arcs become their cubic pieces, and pieces too small to matter
// are dropped (those within the rounding noise of their own size: pieces
// are judged by their own scale, so a drawing in tiny units measures like
// the same drawing scaled up). Lengths, boxes and points along the path are
// all computed over that list.

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "measure/arc_length.h"
#include "pathdata/path_model.h"

namespace krelo::measure {

// A straight piece. Invariant (in a segment list): `start` and `end` do not
// coincide (pathdata::points_coincide_within their coordinate_scale).
struct MeasureLine {
    pathdata::Point start;
    pathdata::Point end;
    bool operator==(const MeasureLine&) const = default;
};

// A cubic Bézier piece. Invariant (in a segment list): it does not have all
// of start ~ end, start ~ control1 and end ~ control2 (coinciding within
// the coordinate_scale of its four points). A piece of an arc also carries
// the part of the ellipse it stands for: lengths, points along it and its
// box follow the ellipse, not the cubic (which lies up to 2.7e-4 of the
// radius off).
struct MeasureCubic {
    pathdata::Point start;
    pathdata::Point control1;
    pathdata::Point control2;
    pathdata::Point end;
    std::optional<EllipseSpan> arc;
    bool operator==(const MeasureCubic&) const = default;
};

using MeasureSegment = std::variant<MeasureLine, MeasureCubic>;

// The segments of a path, in path order; they own their points and keep no
// link back to the path items.
using SegmentList = std::vector<MeasureSegment>;

// Receives the segments of a path one at a time, in path order.
using SegmentSink = std::function<void(const MeasureSegment&)>;

// Reads path data and hands its segments to `sink` as they are made, so
// that no list of them needs to exist (see measure_segments_from_path for
// the rules). Fails as measure_segments_from_path does; segments handed over
// before a failure stay handed over, and the caller drops what it made of
// them.
Result<void> read_measure_segments(std::string_view text, const SegmentSink& sink);

// The same over items already read (geometry that no text holds at full
// precision): the item rules of measure_segments_from_path, the same
// failures.
Result<void> read_measure_segments(std::span<const pathdata::PathCommandItem> items, const SegmentSink& sink);

// The segments of items drawn under `placement`: each item mapped as
// pathdata::transform_path_item maps it, and the segments those mapped
// items give (so lines and cubics are the ones a transformed copy of the
// path gives), except that the pieces of an arc keep the part of the
// ellipse they stand for, under the placement's linear part: their lengths
// and points follow the image of the ellipse. The same failures, and the
// transform's.
Result<void> read_measure_segments(std::span<const pathdata::PathCommandItem> items,
                                   const pathdata::AffineMatrix& placement, const SegmentSink& sink);

// Reads path data and flattens it into segments: M adds nothing; L and Z add
// a line unless its ends coincide (within four rounding steps of their
// largest coordinate magnitude on both axes, pathdata::kCoincidenceSteps);
// C adds its cubic; Q is raised to the cubic with
// the same ends; A adds the pieces of its cubic conversion (an arc whose
// ends coincide by the same rule has none), each with the part of the
// ellipse it stands for. Fails with the reader's message, the arc
// conversion's message,
// "Unsupported segment for measurement: {letter}" or "Cubic segment controls
// must be points"; the first failure ends the walk and no partial list is
// returned. The list may be empty.
Result<SegmentList> measure_segments_from_path(std::string_view text);

// Appends the cubic of a C item, unless its four points collapse onto one
// spot (start ~ end, start ~ control1, end ~ control2, each within four
// rounding steps of the largest coordinate magnitude of the four points on
// both axes; the
// controls are not compared with each other). Fails with "Cubic
// segment controls must be points" when the item carries no cubic controls.
Result<void> push_measure_cubic(SegmentList& segments, const pathdata::PathCommandItem& item);

}  // namespace krelo::measure
