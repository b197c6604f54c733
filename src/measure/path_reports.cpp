#include "measure/path_reports.h"

#include "measure/curve_length.h"
#include "measure/measure_segment.h"

namespace krelo::measure {

json::Value bbox_to_json(const BoundingBox& box, Decimals decimals) {
    json::Object object;
    object.emplace("cx", metric_json_number((box.x + box.x2) * 0.5, decimals));
    object.emplace("cy", metric_json_number((box.y + box.y2) * 0.5, decimals));
    object.emplace("height", metric_json_number(box.y2 - box.y, decimals));
    object.emplace("width", metric_json_number(box.x2 - box.x, decimals));
    object.emplace("x", metric_json_number(box.x, decimals));
    object.emplace("x2", metric_json_number(box.x2, decimals));
    object.emplace("y", metric_json_number(box.y, decimals));
    object.emplace("y2", metric_json_number(box.y2, decimals));
    return json::Value(std::move(object));
}

Result<PathMeasurement> measure_path(std::string_view text, double error) {
    auto segments = measure_segments_from_path(text);
    if (!segments) return forward(segments.error());
    return PathMeasurement{path_segments_bbox(*segments), path_length_of_segments(*segments, error),
                           segments->size()};
}

json::Value path_metrics_json(const PathMeasurement& measurement, Decimals decimals) {
    json::Object report;
    report.emplace("bbox", measurement.box ? bbox_to_json(*measurement.box, decimals) : json::Value(nullptr));
    report.emplace("length", metric_json_number(measurement.length, decimals));
    report.emplace("segments", json::Value(measurement.segments));
    return json::Value(std::move(report));
}

Result<json::Value> path_metrics(std::string_view text, Decimals decimals, double error) {
    auto measurement = measure_path(text, error);
    if (!measurement) return forward(measurement.error());
    return path_metrics_json(*measurement, decimals);
}

}  // namespace krelo::measure
