/*
 * Measures one path's length, box and segment count by reading its segments through a sink, with
 * no segment list built, and turns those measures into JSON. The three read_segments overloads let
 * the single template measure_stream serve path text, parsed items and items under a placement
 * alike. Every public measure_path form, and the length-only and box-only front ends, go through
 * it and differ only in which measures it adds up. Rounding happens only in the JSON step, so a
 * PathMeasurement keeps unrounded numbers for totals built later.
 */
#include "measure/path_reports.h"

#include "measure/curve_length.h"
#include "measure/measure_segment.h"

namespace krelo::measure {

json::Value bbox_to_json(const BoundingBox& box, Decimals decimals) {
    json::Object object;
    // cx and cy are midpoints of the unrounded edges, rounded afterwards on their own: x 1.25 and
    // x2 3.5 give cx 2.375 before rounding.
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

namespace {

// Which measures a stream of segments is read for.
enum class Wanted { Length, Box, Both };

// Items drawn under a placement.
struct PlacedItems {
    std::span<const pathdata::PathCommandItem> items;
    // Held by reference, so a PlacedItems must not outlive the matrix; measure_path builds it only
    // as a temporary inside the call.
    const pathdata::AffineMatrix& placement;
};

Result<void> read_segments(std::string_view text, const SegmentSink& sink) { return read_measure_segments(text, sink); }

Result<void> read_segments(std::span<const pathdata::PathCommandItem> items, const SegmentSink& sink) {
    return read_measure_segments(items, sink);
}

Result<void> read_segments(const PlacedItems& placed, const SegmentSink& sink) {
    return read_measure_segments(placed.items, placed.placement, sink);
}

// Sums lengths and merges boxes in path order, the order the list
// operations use, so the results are the same to the last bit. `source` is
// path data text or items.
template <typename Source>
Result<PathMeasurement> measure_stream(const Source& source, Wanted wanted, double error) {
    PathMeasurement measurement;
    // Computed once before reading, so every segment is measured at the same floored tolerance.
    const double tolerance = floored_tolerance(error);
    auto read = read_segments(source, [&](const MeasureSegment& segment) {
        // Every segment is counted, whichever measures are wanted.
        ++measurement.segments;
        if (wanted != Wanted::Box) measurement.length = measurement.length + segment_length(segment, tolerance);
        if (wanted != Wanted::Length) merge_segment(measurement.box, segment);
    });
    // On failure the partly built measurement is dropped and the reader's error is passed on
    // unchanged.
    if (!read) return forward(read.error());
    return measurement;
}

}  // namespace

Result<PathMeasurement> measure_path(std::string_view text, double error) {
    return measure_stream(text, Wanted::Both, error);
}

Result<PathMeasurement> measure_path(std::span<const pathdata::PathCommandItem> items, double error) {
    return measure_stream(items, Wanted::Both, error);
}

Result<PathMeasurement> measure_path(std::span<const pathdata::PathCommandItem> items,
                                     const pathdata::AffineMatrix& placement, double error) {
    return measure_stream(PlacedItems{items, placement}, Wanted::Both, error);
}

Result<double> measure_path_length(std::string_view text, double error) {
    auto measurement = measure_stream(text, Wanted::Length, error);
    if (!measurement) return forward(measurement.error());
    return measurement->length;
}

Result<std::optional<BoundingBox>> measure_path_bbox(std::string_view text) {
    // The box-only read never computes a length, so this tolerance has no effect on the box.
    auto measurement = measure_stream(text, Wanted::Box, kDefaultLengthError);
    if (!measurement) return forward(measurement.error());
    return measurement->box;
}

json::Value path_metrics_json(const PathMeasurement& measurement, Decimals decimals) {
    json::Object report;
    // Null when no segment was read, for example a path made only of moves.
    report.emplace("bbox", measurement.box ? bbox_to_json(*measurement.box, decimals) : json::Value(nullptr));
    report.emplace("length", metric_json_number(measurement.length, decimals));
    // The count goes out as an integer, not through metric_json_number, so it is never rounded.
    report.emplace("segments", json::Value(measurement.segments));
    return json::Value(std::move(report));
}

Result<json::Value> path_metrics(std::string_view text, Decimals decimals, double error) {
    auto measurement = measure_path(text, error);
    if (!measurement) return forward(measurement.error());
    return path_metrics_json(*measurement, decimals);
}

}  // namespace krelo::measure
