#pragma once
// VTracerOptionsCore: the tracer's options under the names of the VTracer
// tracer, their JSON form and checks, and their mapping onto
// TraceOptionsCore. Only color_mode, color_precision, filter_speckle and
// path_precision change what is traced; the others are read (some checked)
// and otherwise have no effect.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/json_record.h"
#include "json/option_table.h"
#include "trace/trace_options.h"

namespace krelo::trace {

// Fields in declaration order (the JSON array form and the written form).
struct VTracerOptionsCore {
    std::string color_mode = "color";      // "color" or "binary"
    std::string hierarchical = "stacked";  // "stacked" or "cutout"; no effect
    std::uint64_t color_precision = 6;     // 1 to 8: sets max_colors and quantize
    std::uint64_t gradient_step = 16;      // no effect
    std::uint64_t filter_speckle = 4;      // sets min_area (at least 1)
    std::string curve_mode = "spline";     // "pixel", "polygon" or "spline"; no effect
    std::uint64_t corner_threshold = 60;   // no effect
    double segment_length = 4.0;           // above 0; no effect
    std::uint64_t max_iterations = 10;     // no effect
    std::uint64_t splice_threshold = 45;   // no effect
    std::uint64_t path_precision = 8;      // sets decimals

    bool operator==(const VTracerOptionsCore&) const = default;
};

VTracerOptionsCore default_vtracer_options();

// The fields as command-line options and JSON fields in one table (the
// trace2 command's options): "--key-with-hyphens" for each field "key", and
// --clustering as a second word of --hierarchical. Values are only read
// here; parse_vtracer_options_json checks them.
const json::OptionTable<VTracerOptionsCore>& vtracer_option_table();

// The JSON form, made from vtracer_option_table().
const json::RecordSchema<VTracerOptionsCore>& json_schema(json::Tag<VTracerOptionsCore>);

// Reads options text like parse_trace_options_json ("Invalid VTracer options
// JSON: {}" when it cannot be read), then checks, first failure only:
// color_mode, hierarchical, curve_mode, color_precision, segment_length, and
// last path_precision (at most 65535, the number writer's limit).
Result<VTracerOptionsCore> parse_vtracer_options_json(std::optional<std::string_view> text);

// One compact JSON object with the eleven keys in declaration order; a
// segment_length that is not finite is written as null.
std::string write_vtracer_options_json(const VTracerOptionsCore& options);

// The TraceOptionsCore to trace a checked record with: the defaults, with
// mode, curve_mode, max_colors, quantize, min_area and decimals set.
TraceOptionsCore vtracer_to_trace_options(const VTracerOptionsCore& options);

}  // namespace krelo::trace
