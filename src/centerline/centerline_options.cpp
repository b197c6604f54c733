/*
 * Binds each field of the options record to its option name, in declaration order, builds the JSON
 * schema from that binding, and reads option text through that schema. The table and schema are
 * each built once, the schema from the table, so both share the same names and order.
 */
#include "centerline/centerline_options.h"

#include "json/json_reader.h"

namespace krelo::centerline {

const json::OptionTable<CenterlineOptionsCore>& centerline_option_table() {
    using O = CenterlineOptionsCore;
    // Built once, on the first call; the order of these field calls is the JSON array order.
    static const auto table = json::OptionTable<O>()
                                  .field("emit", &O::emit)
                                  .field("mode", &O::mode)
                                  .field("scale", &O::scale)
                                  .field("max_size", &O::max_size)
                                  .field("curve_samples", &O::curve_samples)
                                  .field("simplify", &O::simplify)
                                  .field("min_length", &O::min_length)
                                  .field("stroke_width", &O::stroke_width)
                                  .field("linecap", &O::linecap)
                                  .field("linejoin", &O::linejoin)
                                  .field<json::OptionRule::WriterCount>("decimals", &O::decimals)
                                  .field("polyline", &O::polyline)
                                  .field("fill_rule", &O::fill_rule)
                                  .field("svg_paths", &O::svg_paths)
                                  .field("keep_failed", &O::keep_failed)
                                  .field("bridge_gap", &O::bridge_gap);
    return table;
}

const json::RecordSchema<CenterlineOptionsCore>& json_schema(json::Tag<CenterlineOptionsCore>) {
    // Made from the table on first use, so a field added to the table also joins the JSON form.
    static const auto schema = centerline_option_table().record_schema("CenterlineOptionsCore");
    return schema;
}

CenterlineOptionsCore default_centerline_options() { return CenterlineOptionsCore{}; }

Result<CenterlineOptionsCore> parse_centerline_options_json(std::optional<std::string_view> text) {
    auto options = json::read_options_json(text, json_schema(json::Tag<CenterlineOptionsCore>{}));
    // Only the message is rewrapped with the prefix; a successful read passes through unchanged.
    if (!options) return fail("Invalid centerline options JSON: " + options.error().message);
    return options;
}

}  // namespace krelo::centerline
