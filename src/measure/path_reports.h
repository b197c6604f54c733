#pragma once
// Reports on one path: its metrics and its bounding box as JSON.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/result.h"
#include "json/json_value.h"
#include "measure/bounding_box.h"
#include "measure/metric_number.h"
#include "pathdata/path_model.h"

namespace krelo::measure {

// The error tolerance the front ends use when their caller gives none.
inline constexpr double kDefaultLengthError = 0.01;

// The box as a JSON object with cx, cy, height, width, x, x2, y, y2, each
// computed from the unrounded box and then rounded on its own by
// metric_json_number (so width need not equal the difference of the rounded
// x2 and x).
json::Value bbox_to_json(const BoundingBox& box, Decimals decimals);

// The unrounded measures of one path, kept apart from their JSON form so
// that document totals can be built from the same numbers.
struct PathMeasurement {
    std::optional<BoundingBox> box;  // none without segments
    double length = 0.0;             // summed from 0.0
    std::size_t segments = 0;
};

// Reads the path's segments and measures them as they are read (no list of
// them is kept): the box as path_segments_bbox gives it, the length as
// path_length_of_segments gives it at `error`. Fails with the message of
// measure_segments_from_path unchanged.
Result<PathMeasurement> measure_path(std::string_view text, double error);

// The same over items already read.
Result<PathMeasurement> measure_path(std::span<const pathdata::PathCommandItem> items, double error);

// The same over items drawn under `placement` (read_measure_segments with a
// placement: an arc's length follows the image of its ellipse).
Result<PathMeasurement> measure_path(std::span<const pathdata::PathCommandItem> items,
                                     const pathdata::AffineMatrix& placement, double error);

// The same length alone, and the same box alone.
Result<double> measure_path_length(std::string_view text, double error);
Result<std::optional<BoundingBox>> measure_path_bbox(std::string_view text);

// The report object of a measurement: bbox (or null), length, segments.
json::Value path_metrics_json(const PathMeasurement& measurement, Decimals decimals);

// {"bbox": the box or null, "length": the total length (from 0.0, curves at
// the error, floored relative to each curve's size), "segments": the
// segment count as an integer},
// numbers rounded by metric_json_number. Fails with the message of
// measure_segments_from_path unchanged.
Result<json::Value> path_metrics(std::string_view text, Decimals decimals, double error);

}  // namespace krelo::measure
