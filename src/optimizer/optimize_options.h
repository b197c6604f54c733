#pragma once
// The optimizer's option records and their JSON form.
//
// `OptimizeOptionsCore` steers one optimizer run (optimizer_driver.h);
// `PluginSpecCore` is one entry of its plugin list. Both are read from JSON
// in the object form {"key": value, ...} or the array form [v0, v1, ...]
// (fields in declaration order), with the messages of json_record.h:
// "duplicate field `{}`", "missing field `{}`" (a plugin entry's name),
// "invalid type: {found}, expected {wanted}", "invalid value: ...",
// "invalid length 0, expected struct PluginSpecCore with 2 elements",
// "trailing characters" and the reader's syntax messages, each followed by
// " at line {L} column {C}". Unknown keys are skipped (their values must
// still be well-formed JSON). Reading never validates `preset`, `eol` or
// `datauri`: the pass runner and the driver decide what other values do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/json_record.h"
#include "json/json_value.h"

namespace krelo::optimizer {

// One plugin entry: a name, matched exactly against the plugin table, and
// free-form parameters (null when not given).
struct PluginSpecCore {
    std::string name;
    json::Value params;

    bool operator==(const PluginSpecCore&) const = default;
};

// The options of one optimizer run. Member initialisers are the defaults.
// Invariant: none beyond the types; values are checked where they are used.
struct OptimizeOptionsCore {
    std::string preset = "default";              // "default" or "none"
    std::vector<PluginSpecCore> plugins;         // run after the preset, in order
    std::vector<std::string> disabled;           // left out of the default preset only
    std::optional<std::uint64_t> float_precision;  // decimals of numeric plugins (4 when absent)
    bool multipass = false;                      // up to ten passes
    bool pretty = false;                         // indented output
    std::uint64_t indent = 2;                    // spaces per level when pretty
    std::optional<std::string> eol;              // "lf" or "crlf"
    bool final_newline = false;                  // end with a line feed
    std::optional<std::string> datauri;          // "base64", "enc" or "unenc"

    bool operator==(const OptimizeOptionsCore&) const = default;
};

const json::RecordSchema<PluginSpecCore>& json_schema(json::Tag<PluginSpecCore>);
const json::RecordSchema<OptimizeOptionsCore>& json_schema(json::Tag<OptimizeOptionsCore>);

// The whole text as one OptimizeOptionsCore (either form); the reader's
// message on failure (callers wrap it: "Invalid optimizer options JSON: {}").
Result<OptimizeOptionsCore> deserialize_optimize_options(std::string_view json_text);

// The whole text as one PluginSpecCore (either form).
Result<PluginSpecCore> deserialize_plugin_spec(std::string_view json_text);

}  // namespace krelo::optimizer
