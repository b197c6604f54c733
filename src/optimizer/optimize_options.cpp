/*
 * Ties the two option records to their JSON field names and reads whole texts into them. Each
 * `json_schema` overload builds its schema once and returns that same object, and each
 * `deserialize_*` function hands that schema to `json::read_record` along with the text.
 */
#include "optimizer/optimize_options.h"

#include "json/json_reader.h"

namespace krelo::optimizer {

const json::RecordSchema<PluginSpecCore>& json_schema(json::Tag<PluginSpecCore>) {
    // A function-local static, so the schema is built on the first call only, and that first
    // initialisation is thread-safe under C++11.
    static const auto schema = json::RecordSchema<PluginSpecCore>("PluginSpecCore")
                                   .required("name", &PluginSpecCore::name)
                                   .field("params", &PluginSpecCore::params);
    return schema;
}

const json::RecordSchema<OptimizeOptionsCore>& json_schema(json::Tag<OptimizeOptionsCore>) {
    // `float_precision` and `indent` go through `usize_codec`; the first is wrapped in
    // `optional_of` so that its field may be absent.
    static const auto schema =
        json::RecordSchema<OptimizeOptionsCore>("OptimizeOptionsCore")
            .field("preset", &OptimizeOptionsCore::preset)
            .field("plugins", &OptimizeOptionsCore::plugins)
            .field("disabled", &OptimizeOptionsCore::disabled)
            .field("float_precision", &OptimizeOptionsCore::float_precision, json::optional_of(json::usize_codec))
            .field("multipass", &OptimizeOptionsCore::multipass)
            .field("pretty", &OptimizeOptionsCore::pretty)
            .field("indent", &OptimizeOptionsCore::indent, json::usize_codec)
            .field("eol", &OptimizeOptionsCore::eol)
            .field("final_newline", &OptimizeOptionsCore::final_newline)
            .field("datauri", &OptimizeOptionsCore::datauri);
    return schema;
}

Result<OptimizeOptionsCore> deserialize_optimize_options(std::string_view json_text) {
    return json::read_record(json_text, json_schema(json::Tag<OptimizeOptionsCore>{}));
}

Result<PluginSpecCore> deserialize_plugin_spec(std::string_view json_text) {
    return json::read_record(json_text, json_schema(json::Tag<PluginSpecCore>{}));
}

}  // namespace krelo::optimizer
