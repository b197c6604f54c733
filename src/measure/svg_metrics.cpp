/*
 * Builds the metrics report of a whole document: reads the argument, walks every path and shape
 * under its transforms through collect_transformed_paths, and measures each entry the walk hands
 * over. Listed entries become objects in "paths" and add to the total length. Drawn entries,
 * including copies drawn by a `use`, feed `union_box`, `ink_box` and `host_strokes`. Warnings
 * gathered by the walk and by the measuring callback share `walk.warnings`, which the report
 * copies out at the end. A document that cannot be read gives an error report with every box left
 * unset.
 */
#include "measure/svg_metrics.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "measure/path_reports.h"
#include "measure/transformed_paths.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/path_model.h"
#include "svg/svg_report_source.h"

namespace krelo::measure {

namespace {

// A per-path number as the report's reader sees it: rounded, null as 0.
double reported(double value, Decimals decimals) {
    const double rounded = round_metric(value, decimals);
    return std::isfinite(rounded) ? rounded : 0.0;
}

// Adds one path's box, as reported, to the union.
void merge_reported_box(std::optional<BoundingBox>& union_box, const BoundingBox& box, Decimals decimals) {
    // Each corner is rounded before merging, so the union matches the boxes written in the
    // per-path objects rather than the raw geometry.
    pathdata::merge_box(union_box, BoundingBox{reported(box.x, decimals), reported(box.y, decimals),
                                               reported(box.x2, decimals), reported(box.y2, decimals)});
}

// The box grown by a stroke's reach on every side.
BoundingBox grown(const BoundingBox& box, pathdata::Point reach) {
    return BoundingBox{box.x - reach.x, box.y - reach.y, box.x2 + reach.x, box.y2 + reach.y};
}

// True when the length and box of a path are finite numbers.
bool is_finite_measurement(const PathMeasurement& measurement) {
    return std::isfinite(measurement.length) && (!measurement.box || pathdata::is_finite_box(*measurement.box));
}

// Adds what a drawn element paints to the document's boxes.
void add_drawn(SvgMeasurement& result, const PathMeasurement& measurement, const WalkEntry& entry,
               Decimals decimals) {
    if (measurement.box) {
        merge_reported_box(result.union_box, *measurement.box, decimals);
        // The ink box takes the unrounded box. For a host-unit stroke, `stroke_reach` is left
        // without reach, so its box enters ungrown.
        pathdata::merge_box(result.ink_box, grown(*measurement.box, entry.stroke_reach));
        if (entry.host_half_width > 0.0) {
            // Only the box and half width are kept, because the reach of such a stroke is known
            // only once the root viewport is.
            result.host_strokes.push_back(HostStroke{*measurement.box, entry.host_half_width});
        }
    }
}

// Gives a JSON null when no source path is recorded, so "source" is always present in both the
// success and the error report.
json::Value source_value(const std::optional<std::string>& source_path) {
    return source_path ? json::Value(*source_path) : json::Value(nullptr);
}

}  // namespace

SvgMeasurement measure_svg(std::string_view argument, Decimals decimals, double error) {
    SvgMeasurement result;
    svg::ReportDocument document = svg::read_report_document(argument);
    // Without a root, no walk runs: the report holds only "error" and "source".
    if (!document.root) {
        json::Object failure;
        failure.emplace("error", json::Value(std::move(*document.error)));
        failure.emplace("source", source_value(document.source.source_path));
        result.report = json::Value(std::move(failure));
        return result;
    }

    PathWalk walk;
    std::size_t index = 0;
    // Starting at positive zero keeps an empty document's total from ever being written as a
    // negative zero.
    double total = +0.0;
    json::Array paths;
    // The walk starts from the identity matrix, and the callback runs once per entry in pre-order.
    collect_transformed_paths(*document.root, pathdata::AffineMatrix{}, decimals, walk, [&](WalkEntry& entry) {
        // The position counts listed entries whose measurement fails too.
        const std::size_t position = entry.listed ? index++ : 0;
        // No geometry means the text `d` is measured. Geometry under an identity placement is
        // measured directly. Otherwise it is measured under its placement, which keeps arcs exact.
        auto measurement = !entry.geometry ? measure_path(entry.d, error)
                           : pathdata::is_identity_matrix(entry.placement)
                               ? measure_path(entry.geometry->items, error)
                               : measure_path(entry.geometry->items, entry.placement, error);
        // An entry that fails to measure is dropped without a warning, but a listed one has
        // already taken its index, so later indices skip a number.
        if (!measurement) return;
        if (!is_finite_measurement(*measurement)) {
            // A length or extent beyond the doubles: left out, never written.
            if (entry.drawn) result.non_finite = true;
            if (entry.listed) walk.warnings.push_back(non_finite_geometry_warning(entry.element));
            return;
        }
        // Boxes are added before the listed check, so a `use` copy, which is drawn but not listed,
        // still widens the document's boxes.
        if (entry.drawn) add_drawn(result, *measurement, entry, decimals);
        if (!entry.listed) return;
        // Sums the rounded values, not the raw ones. With 2 decimals, lengths 1.004 and 1.004 add
        // as 1.00 + 1.00 = 2.00, where the raw sum would round to 2.01.
        total = total + reported(measurement->length, decimals);

        json::Value object = path_metrics_json(*measurement, decimals);
        json::Object& members = object.as_object();
        members.emplace("d", json::Value(std::move(entry.d)));
        members.emplace("element", json::Value(std::move(entry.element)));
        members.emplace("id", json::Value(std::move(entry.id)));
        members.emplace("index", json::Value(position));
        paths.push_back(std::move(object));
    });
    // Merges the flag the walk set for geometry that a transform carried out of range with the
    // flags set here from measurements.
    if (walk.non_finite) result.non_finite = true;

    json::Object report;
    // Null when no drawn entry gave a box.
    report.emplace("bbox", result.union_box ? bbox_to_json(*result.union_box, decimals) : json::Value(nullptr));
    report.emplace("length", metric_json_number(total, decimals));
    report.emplace("path_count", json::Value(paths.size()));
    report.emplace("paths", json::Value(std::move(paths)));
    report.emplace("source", source_value(document.source.source_path));
    json::Array warnings(walk.warnings.begin(), walk.warnings.end());
    report.emplace("warnings", json::Value(std::move(warnings)));
    result.report = json::Value(std::move(report));
    return result;
}

json::Value svg_metrics(std::string_view argument, Decimals decimals, double error) {
    // The boxes, host strokes and non-finite flag are discarded.
    return measure_svg(argument, decimals, error).report;
}

}  // namespace krelo::measure
