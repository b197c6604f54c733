/*
 * Builds the --krelo-* option table that the opt and path commands both include, and derives the
 * option lines of their help texts from that same table, so any option added to the table shows up
 * in the help even without an entry in kOptionHelp. Option values land in OptimizerCliOptions. Two
 * custom readers check plugin specs and the indent bound. optimizer_cli_to_options copies the
 * record into the optimizer's own options, and the plugin listing walks the optimizer's built-in
 * plugin names.
 */
#include "cli/optimizer_options.h"

#include <algorithm>

#include "cli/option_values.h"
#include "json/json_reader.h"
#include "optimizer/optimizer_driver.h"
#include "optimizer/plugin_table.h"

namespace krelo::cli {
namespace {

// Each --krelo-plugin appends one entry, so repeated options pile up in command-line order; one
// bad spec fails the whole read.
Result<void> read_plugin_entry(std::string word, std::vector<optimizer::PluginSpecCore>& plugins) {
    auto entry = parse_plugin_spec_arg(word);
    if (!entry) return forward(entry.error());
    plugins.push_back(std::move(*entry));
    return {};
}

// The bound is inclusive: a value equal to optimizer::kMaxIndent passes and one above it fails. On
// either failure `indent` keeps its previous value.
Result<void> read_indent(std::string word, std::uint64_t& indent) {
    auto value = read_unsigned_text(word);
    if (!value) return fail("--krelo-indent must be an integer");
    if (*value > optimizer::kMaxIndent) {
        return fail("--krelo-indent must be at most " + std::to_string(optimizer::kMaxIndent));
    }
    indent = *value;
    return {};
}

// How the help texts show one option: the value it takes after its name and
// what it does (each empty when not shown), and whether only the path
// command has a use for it.
struct OptionHelp {
    std::string_view name;
    std::string_view value;
    std::string_view description;
    bool path_only = false;
};
// Entries are looked up by name, so their order here has no effect; help lines follow the option
// table's order. Options absent here (multipass, pretty, final-newline, list-plugins) print their
// name alone, and path_only defaults to false.
constexpr OptionHelp kOptionHelp[] = {
    {"--krelo", "", "Run the SVG/path optimizer.", true},
    {"--krelo-order", "<before|after>", "", true},
    {"--krelo-preset", "<default|none>", ""},
    {"--krelo-plugin", "<NAME[:JSON]>", ""},
    {"--krelo-disable", "<NAME>", ""},
    {"--krelo-precision", "<N>", ""},
    {"--krelo-indent", "<N>", ""},
    {"--krelo-eol", "<lf|crlf>", ""},
    {"--krelo-datauri", "<base64|enc|unenc>", ""},
    {"--krelo-config", "<FILE>", "Accepted for CLI compatibility; JavaScript configs are not executed."},
};

// The column where option descriptions begin.
constexpr std::size_t kDescriptionColumn = 30;

}  // namespace

const json::OptionTable<OptimizerCliOptions>& optimizer_option_table() {
    using O = OptimizerCliOptions;
    // Built once, on first call, as a function-local static; the chain order below is the order of
    // the help lines. dropped() still consumes the file name after --krelo-config.
    static const auto table = json::OptionTable<O>()
                                  .option("--krelo", &O::enabled)
                                  .option("--krelo-order", &O::order)
                                  .option("--krelo-preset", &O::preset)
                                  .custom("--krelo-plugin", &O::plugins, read_plugin_entry)
                                  .option("--krelo-disable", &O::disabled)
                                  .option<json::OptionRule::WriterCount>("--krelo-precision", &O::precision)
                                  .option("--krelo-multipass", &O::multipass)
                                  .option("--krelo-pretty", &O::pretty)
                                  .custom("--krelo-indent", &O::indent, read_indent)
                                  .option("--krelo-eol", &O::eol)
                                  .option("--krelo-final-newline", &O::final_newline)
                                  .option("--krelo-datauri", &O::datauri)
                                  .option("--krelo-list-plugins", &O::list_plugins)
                                  .dropped("--krelo-config");
    return table;
}

std::string optimizer_option_help(bool for_path) {
    std::string lines;
    for (const json::OptionEntry<OptimizerCliOptions>& entry : optimizer_option_table().entries()) {
        // Starts as name-only help; if kOptionHelp named an option twice, the last match would
        // win.
        OptionHelp help{entry.long_name, "", ""};
        for (const OptionHelp& known : kOptionHelp) {
            if (known.name == entry.long_name) help = known;
        }
        if (help.path_only && !for_path) continue;
        // The separator goes before every line except the first, so the result never ends with a
        // line feed.
        if (!lines.empty()) lines += '\n';
        // Offset of this line's first byte, used to pad the description to its column.
        const std::size_t start = lines.size();
        lines += "  ";
        lines += entry.long_name;
        if (!help.value.empty()) {
            lines += ' ';
            lines += help.value;
        }
        if (!help.description.empty()) {
            // Pads to offset 30 from the line start, but always with at least one space. Example:
            // "  --krelo-config <FILE>" is 23 bytes, so the size becomes start+30 and 7 spaces are
            // added; a name and value 30 bytes or longer get a single space instead.
            lines.resize(std::max(lines.size() + 1, start + kDescriptionColumn), ' ');
            lines += help.description;
        }
    }
    return lines;
}

Result<optimizer::PluginSpecCore> parse_plugin_spec_arg(std::string_view value) {
    using Spec = optimizer::PluginSpecCore;
    // Only the first colon splits the value, so colons inside the JSON params stay in the JSON
    // text.
    const std::size_t colon = value.find(':');
    // Built in place: moving a temporary record into the Result makes g++ 12
    // warn, wrongly, that the moved JSON value may be uninitialized.
    if (colon == std::string_view::npos) return Result<Spec>(std::in_place, std::string(value), json::Object{});
    std::string name(value.substr(0, colon));
    auto params = json::parse_json(value.substr(colon + 1));
    if (!params) return fail("Invalid JSON params for plugin " + name + ": " + params.error().message);
    if (!params->is_object()) return fail("Plugin params for " + name + " must be a JSON object");
    return Result<Spec>(std::in_place, std::move(name), std::move(*params));
}

optimizer::OptimizeOptionsCore optimizer_cli_to_options(const OptimizerCliOptions& options) {
    optimizer::OptimizeOptionsCore core;
    core.preset = options.preset;
    core.plugins = options.plugins;
    core.disabled = options.disabled;
    // An unset --krelo-precision stays unset here rather than becoming a number.
    core.float_precision = options.precision;
    core.multipass = options.multipass;
    core.pretty = options.pretty;
    core.indent = options.indent;
    core.eol = options.eol;
    core.final_newline = options.final_newline;
    core.datauri = options.datauri;
    return core;
}

std::string format_plugin_listing() {
    std::string listing;
    // The listing follows the order of builtin_plugin_names; an empty list gives an empty string.
    for (const std::string& name : optimizer::builtin_plugin_names()) {
        if (!listing.empty()) listing += '\n';
        listing += name;
        listing += "\tplugin";
    }
    return listing;
}

}  // namespace krelo::cli
