/*
 * Maps each TraceOptionsCore field to its option and JSON key in one table built once. The JSON
 * record schema is derived from that table, and option text is read through the schema, with
 * reader errors given a common prefix.
 */
#include "trace/trace_options.h"

#include "json/json_reader.h"

namespace krelo::trace {

TraceOptionsCore default_trace_options() { return TraceOptionsCore{}; }

const json::OptionTable<TraceOptionsCore>& trace_option_table() {
    using O = TraceOptionsCore;
    using json::OptionRule;
    // This function-local static is built on the first call and shared afterwards. Its entries
    // follow the struct's declaration order.
    static const auto table = json::OptionTable<O>()
                                  .field("mode", &O::mode)
                                  .field("alpha_threshold", &O::alpha_threshold)
                                  .field("white_threshold", &O::white_threshold)
                                  .field("drop_white", &O::drop_white)
                                  .field("quantize", &O::quantize)
                                  .field("max_colors", &O::max_colors)
                                  .field("min_area", &O::min_area)
                                  .field("scale", &O::scale)
                                  .field<OptionRule::WriterCount>("decimals", &O::decimals)
                                  .field("title", &O::title)
                                  .field("curve_mode", &O::curve_mode)
                                  .field<OptionRule::CommaList>("palette", &O::palette);
    return table;
}

const json::RecordSchema<TraceOptionsCore>& json_schema(json::Tag<TraceOptionsCore>) {
    // Deriving the schema from the table keeps JSON keys and command-line options in step. It is
    // also built once, on first use.
    static const auto schema = trace_option_table().record_schema("TraceOptionsCore");
    return schema;
}

Result<TraceOptionsCore> parse_trace_options_json(std::optional<std::string_view> text) {
    Result<TraceOptionsCore> options = json::read_options_json(text, json_schema(json::Tag<TraceOptionsCore>{}));
    // Only failures are rewritten, with the reader's message kept after the prefix; a successful
    // result passes through unchanged.
    if (!options) return fail("Invalid trace options JSON: " + options.error().message);
    return options;
}

}  // namespace krelo::trace
