#pragma once
// The settings of centerline reconstruction and their JSON form.
//
// The command line fills a record from its options, starting from the
// defaults; the Python functions read one from JSON text. No field is checked
// while the record is built or read: each is checked by the stage that uses
// it, when it runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/json_record.h"
#include "json/option_table.h"

namespace krelo::centerline {

// Fields in declaration order, which is also the order of the JSON array
// form; the member names are the JSON keys. Member initialisers are the
// defaults. A plain value: copies are independent.
struct CenterlineOptionsCore {
    std::string emit = "path";          // command output: "d", "path", else a whole SVG
    std::string mode = "longest";       // "longest" or "all"
    double scale = 2.0;                 // raster cells per user unit
    std::uint64_t max_size = 1600;      // cap on the cells of the longer side; 0 = none
    std::uint64_t curve_samples = 24;   // cap on the pieces of a flattened curve
    double simplify = 6.0;              // simplification tolerance, user units
    double min_length = 20.0;           // shorter chains are dropped, user units
    std::string stroke_width = "auto";  // "auto" or a number above zero
    std::string linecap = "round";
    std::string linejoin = "round";
    std::uint64_t decimals = 3;         // decimals of every number written
    bool polyline = false;              // straight segments instead of curves
    std::string fill_rule = "evenodd";  // only "evenodd" is accepted
    std::string svg_paths = "first";    // command input: "all" paths or the first d
    bool keep_failed = false;           // document variant: keep failed paths filled
    double bridge_gap = 0.0;            // largest gap bridged, user units; <= 0 off

    bool operator==(const CenterlineOptionsCore&) const = default;
};

// Every field as a command-line option ("--max-size" for max_size) and as a
// JSON field, in declaration order; decimals above 65535 are refused on the
// command line (the JSON form reads them and the driver refuses them).
const json::OptionTable<CenterlineOptionsCore>& centerline_option_table();

// The JSON form, made from the option table.
const json::RecordSchema<CenterlineOptionsCore>& json_schema(json::Tag<CenterlineOptionsCore>);

// The record with every default.
CenterlineOptionsCore default_centerline_options();

// Reads options text: absent or blank text gives the defaults; other text is
// read whole as one record (object or array form). Fails with "Invalid
// centerline options JSON: {reader's message}".
Result<CenterlineOptionsCore> parse_centerline_options_json(std::optional<std::string_view> text);

}  // namespace krelo::centerline
