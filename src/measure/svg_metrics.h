#pragma once
// The metrics report of a whole document: every path and basic shape
// measured where it stands, with totals and the union of their boxes.

#include <optional>
#include <string_view>
#include <vector>

#include "json/json_value.h"
#include "measure/bounding_box.h"
#include "measure/metric_number.h"
#include "measure/stroke_extent.h"

namespace krelo::measure {

// The report together with the numbers it was built from. Invariant:
// `union_box` is the union of the boxes of what the document draws (drawn
// walk entries, copies drawn by `use` included), each as a per-path object
// would give it (rounded when decimals are), behind the report's "bbox"
// and set exactly when that member is an object; `ink_box` is the union of
// the same boxes unrounded, each grown by its element's stroke reach, set
// exactly when `union_box` is; `host_strokes` holds the drawn strokes whose
// width is in host units (their boxes are in `ink_box` ungrown: how far
// they reach depends on the root viewport); `non_finite` is set when some
// drawn geometry was left out for a non-finite length or box, or because a
// transform carried it out of the finite range.
struct SvgMeasurement {
    json::Value report;
    std::optional<BoundingBox> union_box;
    std::optional<BoundingBox> ink_box;
    std::vector<HostStroke> host_strokes;
    bool non_finite = false;
};

// Reads the argument (markup, or the name of a file) and measures every
// path and shape under its transforms (see collect_transformed_paths),
// shapes and transformed paths from their unrounded geometry.
// Never fails: an unreadable file gives {"error": the read message,
// "source": the file name}, markup that does not parse {"error": "XML parse
// error: {reason}", "source": ...}. Otherwise {"bbox", "length",
// "path_count", "paths", "source", "warnings"}; "paths" lists every path and
// shape of the document in document order, drawn or not, each the path's
// metrics plus "d", "element", "id" and "index" (its place among the listed
// entries, counting entries that failed to measure, which are left out
// silently, and entries whose length or box is not finite, which are left
// out with non_finite_geometry_warning: the report writes no number that
// is not finite). "length" is the total of the listed paths, summed from the
// per-path numbers as rounded (null read as 0) and rounded once more; the
// total starts at +0.0. "bbox" is the box of what the document draws
// (`union_box`), rounded once more.
SvgMeasurement measure_svg(std::string_view argument, Decimals decimals, double error);

// The report of measure_svg alone.
json::Value svg_metrics(std::string_view argument, Decimals decimals, double error);

}  // namespace krelo::measure
