#pragma once
// TraceOptionsCore: every setting of the raster tracer, with its defaults and
// its JSON form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/json_record.h"
#include "json/option_table.h"

namespace krelo::trace {

// Fields in declaration order (also the order of the JSON array form). The
// member initialisers are the defaults. Reading checks only JSON types; the
// tracer refuses values it cannot use (mode, curve_mode, max_colors, scale,
// decimals, palette entries) when it runs.
struct TraceOptionsCore {
    std::string mode = "palette";         // "palette", "alpha" or "exact"
    std::uint8_t alpha_threshold = 16;    // alpha below this: invisible
    std::uint8_t white_threshold = 250;   // with drop_white: R, G, B all >= this are dropped
    bool drop_white = false;
    std::uint8_t quantize = 24;           // colour step; 0 acts as 1
    std::uint64_t max_colors = 8;         // colours kept in palette mode; 0 is refused
    std::uint64_t min_area = 4;           // regions of fewer cells are dropped
    double scale = 1.0;                   // output units per pixel; must be above 0
    std::uint64_t decimals = 3;           // decimals of every written number
    std::optional<std::string> title;     // the document's <title>, also when empty
    std::string curve_mode = "pixel";     // "pixel" or "exact" (same output)
    std::vector<std::string> palette;     // fixed colours; when given, mode is not read

    bool operator==(const TraceOptionsCore&) const = default;
};

TraceOptionsCore default_trace_options();

// The fields as command-line options and JSON fields in one table: each
// field "key" is the option "--key-with-hyphens" (the trace command's
// options). --decimals is bounded by the number writer (65535) and
// --palette is a comma list.
const json::OptionTable<TraceOptionsCore>& trace_option_table();

// The JSON form, made from trace_option_table().
const json::RecordSchema<TraceOptionsCore>& json_schema(json::Tag<TraceOptionsCore>);

// Options text: absent or blank text (Unicode White_Space only) gives the
// defaults; other text is read whole as one record. Fails with
// "Invalid trace options JSON: {reader's message}".
Result<TraceOptionsCore> parse_trace_options_json(std::optional<std::string_view> text);

}  // namespace krelo::trace
