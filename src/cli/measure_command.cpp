// The measure command: the metrics of raw path data or of the paths of an
// SVG document as JSON, with the point at a given length on request.

#include <cstdint>
#include <optional>
#include <string>

#include "base/white_space.h"
#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "json/option_table.h"
#include "measure/metric_number.h"
#include "measure/path_reports.h"
#include "measure/point_at_length.h"
#include "measure/svg_metrics.h"

namespace krelo::cli {
namespace {

// The options of one run; member initialisers are the defaults. No range is
// checked: a negative --at or --error goes to the services as it is.
struct MeasureOptions {
    std::optional<std::string> path;
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<double> at;
    std::optional<std::uint64_t> decimals;  // only rounds report numbers: any count works
    double error = measure::kDefaultLengthError;
    bool compact = false;
};

const json::OptionTable<MeasureOptions>& measure_option_table() {
    static const auto table = json::OptionTable<MeasureOptions>()
                                  .option("--path", &MeasureOptions::path)
                                  .option("--input", &MeasureOptions::input)
                                  .alias("-i")
                                  .option("--output", &MeasureOptions::output)
                                  .alias("-o")
                                  .option("--at", &MeasureOptions::at)
                                  .option("--decimals", &MeasureOptions::decimals)
                                  .option("--error", &MeasureOptions::error)
                                  .option("--compact", &MeasureOptions::compact);
    return table;
}

// The report, and the raw path data it measured (none for a document).
struct Measured {
    json::Value report;
    std::optional<std::string> raw_path;
};

Result<Measured> raw_path_report(std::string path, const MeasureOptions& options) {
    auto report = measure::path_metrics(path, options.decimals, options.error);
    if (!report) return forward(report.error());
    return Measured{std::move(*report), std::move(path)};
}

// --path wins (the input file is then not read); otherwise the input file is
// a document when it looks like SVG markup, else trimmed raw path data.
Result<Measured> measure_source(const MeasureOptions& options) {
    if (options.path) return raw_path_report(*options.path, options);
    if (!options.input) return fail("Provide --path or --input");
    auto text = read_text_file(*options.input);
    if (!text) return forward(text.error());
    if (looks_like_svg_markup(*text)) {
        // The report is printed as it is, also when it describes a failure.
        return Measured{measure::svg_metrics(*text, options.decimals, options.error), std::nullopt};
    }
    return raw_path_report(std::string(trim_white_space(*text)), options);
}

// The path data the point is taken on: the one measured path of a
// document, or the raw path data.
Result<std::string> point_path(const Measured& measured) {
    const json::Value* paths = measured.report.find("paths");
    if (paths != nullptr && paths->is_array() && paths->as_array().size() == 1) {
        const json::Value* d = paths->as_array().front().find("d");
        if (d != nullptr && d->is_string()) return d->as_string();
    }
    if (measured.raw_path) return *measured.raw_path;
    return fail("--at requires raw path input or an SVG with exactly one measurable path");
}

// The point object at the distance, its numbers rounded like the report's.
Result<json::Value> point_object(const Measured& measured, double distance, const MeasureOptions& options) {
    auto path = point_path(measured);
    if (!path) return forward(path.error());
    auto text = measure::point_at_length(*path, distance, options.error);
    if (!text) return forward(text.error());
    auto point = json::parse_json(*text);
    if (!point) return forward(point.error());
    if (options.decimals && point->is_object()) {
        for (auto& [key, value] : point->as_object()) {
            if (value.is_number()) value = measure::metric_json_number(value.as_double(), options.decimals);
        }
    }
    return point;
}

}  // namespace

Result<CommandOutput> run_measure_command(std::span<const std::string> words) {
    MeasureOptions options;
    if (auto read = read_command_options(words, measure_option_table(), options); !read) return forward(read.error());
    auto measured = measure_source(options);
    if (!measured) return forward(measured.error());
    if (options.at) {
        auto point = point_object(*measured, *options.at, options);
        if (!point) return forward(point.error());
        if (measured->report.is_object()) measured->report.as_object().insert_or_assign("point", std::move(*point));
    }
    std::string text = options.compact ? json::write_compact(measured->report) : json::write_pretty(measured->report);
    auto out = write_cli_output(std::move(text), options.output);
    if (!out) return forward(out.error());
    return CommandOutput{std::move(*out)};
}

}  // namespace krelo::cli
