// The measurement functions: length, bounding box, metrics and the point at
// a length of path data, and the metrics report of a whole document (which
// never raises for a bad document: the failure is inside its JSON).

#include <optional>
#include <string>

#include "json/json_writer.h"
#include "measure/path_reports.h"
#include "measure/point_at_length.h"
#include "measure/svg_metrics.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"

namespace krelo::module {

namespace {

using namespace params;

// The error of a call: 0.01 when None, else the value as given (the length
// services read 0 or less, and NaN, as 0, and floor it relative to each
// curve's size).
double error_or_default(std::optional<double> error) { return error.value_or(measure::kDefaultLengthError); }

// `decimals` only rounds report numbers (any count works: from 309 on every
// rounded number is null), so it is not bounded like a writer count.

constexpr auto kPathLengthParams = param_list(text("path_data"), number("error").or_none());

// The tolerance is the error (zero, a negative value and NaN measure as
// finely as doubles settle, an infinite error stays infinite).
Reply path_length(Args<kPathLengthParams> args) {
    auto length = measure::measure_path_length(args.get<"path_data">(), error_or_default(args.get<"error">()));
    if (!length) return forward(length.error());
    return py_float(*length);
}

Result<std::string> bbox_json(std::string_view path_data, measure::Decimals decimals) {
    auto box = measure::measure_path_bbox(path_data);
    if (!box) return forward(box.error());
    if (!*box) return std::string("null");
    return json::write_compact(measure::bbox_to_json(**box, decimals));
}

constexpr auto kPathBboxParams = param_list(text("path_data"), count("decimals").or_none());

Reply path_bbox_json(Args<kPathBboxParams> args) {
    return text_reply(bbox_json(args.get<"path_data">(), args.get<"decimals">()));
}

constexpr auto kPathMetricsParams =
    param_list(text("path_data"), count("decimals").or_none(), number("error").or_none());

Reply path_metrics_json(Args<kPathMetricsParams> args) {
    auto report = measure::path_metrics(args.get<"path_data">(), args.get<"decimals">(),
                                        error_or_default(args.get<"error">()));
    if (!report) return forward(report.error());
    return py_str(json::write_compact(*report));
}

constexpr auto kPointAtLengthParams =
    param_list(text("path_data"), number("distance_value"), number("error").or_none());

// The service's failure is already ValueError-kind and is raised unchanged.
Reply point_at_length_json(Args<kPointAtLengthParams> args) {
    return text_reply(
        measure::point_at_length(args.get<"path_data">(), args.get<"distance_value">(), args.get<"error">()));
}

constexpr auto kSvgMetricsParams =
    param_list(text("svg_input"), count("decimals").or_none(), number("error").or_none());

Reply svg_metrics_json(Args<kSvgMetricsParams> args) {
    const json::Value report = measure::svg_metrics(args.get<"svg_input">(), args.get<"decimals">(),
                                                    error_or_default(args.get<"error">()));
    return py_str(json::write_compact(report));
}

constexpr FunctionRecord kPathLength =
    function_record<kPathLengthParams, path_length>("path_length", "path_length(path_data, error)\n--\n\n");

constexpr FunctionRecord kPathBboxJson = function_record<kPathBboxParams, path_bbox_json>(
    "path_bbox_json", "path_bbox_json(path_data, decimals)\n--\n\n");

constexpr FunctionRecord kPathMetricsJson = function_record<kPathMetricsParams, path_metrics_json>(
    "path_metrics_json", "path_metrics_json(path_data, decimals, error)\n--\n\n");

constexpr FunctionRecord kPointAtLengthJson = function_record<kPointAtLengthParams, point_at_length_json>(
    "point_at_length_json", "point_at_length_json(path_data, distance_value, error)\n--\n\n");

constexpr FunctionRecord kSvgMetricsJson = function_record<kSvgMetricsParams, svg_metrics_json>(
    "svg_metrics_json", "svg_metrics_json(svg_input, decimals, error)\n--\n\n");

const PyMethodDef kMeasureFunctions[] = {
    function_def<kPathLength>(),       function_def<kPathBboxJson>(),   function_def<kPathMetricsJson>(),
    function_def<kPointAtLengthJson>(), function_def<kSvgMetricsJson>(),
};

}  // namespace

std::span<const PyMethodDef> measure_functions() { return kMeasureFunctions; }

}  // namespace krelo::module
