// The measurement functions: length, bounding box, metrics and the point at
// a length of path data, and the metrics report of a whole document (which
// never raises for a bad document: the failure is inside its JSON).

#include <optional>
#include <string>

#include "json/json_writer.h"
#include "measure/bounding_box.h"
#include "measure/curve_length.h"
#include "measure/measure_segment.h"
#include "measure/path_reports.h"
#include "measure/point_at_length.h"
#include "measure/svg_metrics.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"

namespace krelo::module {

namespace {

// The error of a call: 0.01 when None, else the value as given (the length
// services floor it at 1e-9).
double error_or_default(std::optional<double> error) { return error.value_or(measure::kDefaultLengthError); }

Reply path_length(CallArgs& args) {
    auto segments = measure::measure_segments_from_path(args.text(0));
    if (!segments) return forward(segments.error());
    return py_float(measure::path_length_of_segments(*segments, error_or_default(args.optional_number(1))));
}

Result<std::string> bbox_json(std::string_view path_data, measure::Decimals decimals) {
    auto segments = measure::measure_segments_from_path(path_data);
    if (!segments) return forward(segments.error());
    const auto box = measure::path_segments_bbox(*segments);
    if (!box) return std::string("null");
    return json::write_compact(measure::bbox_to_json(*box, decimals));
}

Reply path_bbox_json(CallArgs& args) { return text_reply(bbox_json(args.text(0), args.optional_count(1))); }

Reply path_metrics_json(CallArgs& args) {
    auto report = measure::path_metrics(args.text(0), args.optional_count(1), error_or_default(args.optional_number(2)));
    if (!report) return forward(report.error());
    return py_str(json::write_compact(*report));
}

// The service's failure is already ValueError-kind and is raised unchanged.
Reply point_at_length_json(CallArgs& args) {
    return text_reply(measure::point_at_length(args.text(0), args.number(1), args.optional_number(2)));
}

Reply svg_metrics_json(CallArgs& args) {
    const json::Value report =
        measure::svg_metrics(args.text(0), args.optional_count(1), error_or_default(args.optional_number(2)));
    return py_str(json::write_compact(report));
}

using namespace params;

// `decimals` only rounds report numbers (any count works, from 309 on every
// rounded number is null), so it is not bounded like a writer count.
constexpr FunctionRecord kPathLength = function_record(
    "path_length", "path_length(path_data, error)\n--\n\n", path_length,
    {text("path_data"), number("error").or_none()});

constexpr FunctionRecord kPathBboxJson = function_record(
    "path_bbox_json", "path_bbox_json(path_data, decimals)\n--\n\n", path_bbox_json,
    {text("path_data"), count("decimals").or_none()});

constexpr FunctionRecord kPathMetricsJson = function_record(
    "path_metrics_json", "path_metrics_json(path_data, decimals, error)\n--\n\n", path_metrics_json,
    {text("path_data"), count("decimals").or_none(), number("error").or_none()});

constexpr FunctionRecord kPointAtLengthJson = function_record(
    "point_at_length_json", "point_at_length_json(path_data, distance_value, error)\n--\n\n", point_at_length_json,
    {text("path_data"), number("distance_value"), number("error").or_none()});

constexpr FunctionRecord kSvgMetricsJson = function_record(
    "svg_metrics_json", "svg_metrics_json(svg_input, decimals, error)\n--\n\n", svg_metrics_json,
    {text("svg_input"), count("decimals").or_none(), number("error").or_none()});

const PyMethodDef kMeasureFunctions[] = {
    function_def<kPathLength>(),       function_def<kPathBboxJson>(),   function_def<kPathMetricsJson>(),
    function_def<kPointAtLengthJson>(), function_def<kSvgMetricsJson>(),
};

}  // namespace

std::span<const PyMethodDef> measure_functions() { return kMeasureFunctions; }

}  // namespace krelo::module
