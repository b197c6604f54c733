#pragma once
// The optimizer's command-line options (--krelo-*), shared by the opt and
// path commands: the record they fill, its option table, the conversion into
// the optimizer's own options, and the plugin listing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/option_table.h"
#include "optimizer/optimize_options.h"

namespace krelo::cli {

// What the --krelo-* options set. Member initialisers are the defaults.
// Invariant (kept by the option table): precision <= 65535, indent <= 64.
struct OptimizerCliOptions {
    bool enabled = false;          // --krelo: the path command runs the optimizer
    std::string order = "after";   // --krelo-order: "before" or "after" the path edits
    std::string preset = "default";
    std::vector<optimizer::PluginSpecCore> plugins;  // --krelo-plugin, in order
    std::vector<std::string> disabled;              // --krelo-disable, in order
    std::optional<std::uint64_t> precision;
    bool multipass = false;
    bool pretty = false;
    std::uint64_t indent = 2;
    std::optional<std::string> eol;
    bool final_newline = false;
    std::optional<std::string> datauri;
    bool list_plugins = false;     // --krelo-list-plugins: the listing instead of any work
};

// The --krelo-* options. Values are taken as they come (order, preset, eol
// and datauri are checked where they are used), except:
//   --krelo-plugin      "NAME" or "NAME:JSON" (parse_plugin_spec_arg)
//   --krelo-precision   the unsigned integer rule, at most 65535
//   --krelo-indent      the unsigned integer rule, at most 64
//                       ("--krelo-indent must be at most 64")
//   --krelo-config      a file name, taken and dropped (nothing is read)
const json::OptionTable<OptimizerCliOptions>& optimizer_option_table();

// The option lines that the path and opt help texts show: one per option
// of optimizer_option_table, in table order, each "  " and its name, then
// the value it takes, then its description from column 30. The options only
// the path command has a use for (--krelo, --krelo-order) are left out
// unless `for_path`. An option the help list does not know shows its name
// alone. Lines joined by line feeds, none after the last.
std::string optimizer_option_help(bool for_path);

// A --krelo-plugin value: the text before the first ":" is the name (the
// whole value without one, with an empty object as params); the text after
// it must be one JSON value, an object: "Invalid JSON params for plugin {}:
// {}" when it does not read, "Plugin params for {} must be a JSON object"
// when it is another value. The name is not checked here.
Result<optimizer::PluginSpecCore> parse_plugin_spec_arg(std::string_view value);

// The optimizer's options from the command line's (enabled, order and
// list_plugins have no counterpart).
optimizer::OptimizeOptionsCore optimizer_cli_to_options(const OptimizerCliOptions& options);

// One line per built-in plugin, "{name}\tplugin", joined by line feeds
// (none after the last).
std::string format_plugin_listing();

}  // namespace krelo::cli
