#include "optimizer/fixed_runs.h"

#include <initializer_list>

#include "optimizer/optimizer_driver.h"
#include "optimizer/sanitize_rules.h"

namespace krelo::optimizer {
namespace {

PluginSpecCore entry(std::string_view name, json::Object params = {}) {
    return PluginSpecCore{std::string(name), json::Value(std::move(params))};
}

void append(std::vector<PluginSpecCore>& list, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) list.push_back(entry(name));
}

Result<std::string> run_fixed(std::string_view svg_text, Precision precision, std::vector<PluginSpecCore> plugins,
                              const DocumentRules& rules = {}) {
    OptimizeOptionsCore options;
    options.preset = "none";
    options.plugins = std::move(plugins);
    options.float_precision = precision;
    return optimize_svg_text_with(svg_text, options, builtin_plugin_table(), rules);
}

Result<std::string> as_value_error(Result<std::string> result) {
    if (!result) return fail_value_error(result.error().message);
    return result;
}

}  // namespace

Result<std::string> run_plain_svg_preset(std::string_view svg_text, Precision precision) {
    std::vector<PluginSpecCore> plugins;
    append(plugins, {"removeComments", "removeMetadata", "removeEditorsNSData", "cleanupAttrs",
                     "removeEmptyContainers", "sortAttrs"});
    return run_fixed(svg_text, precision, std::move(plugins));
}

Result<std::string> run_convert_shapes_preset(std::string_view svg_text, Precision precision) {
    std::vector<PluginSpecCore> plugins;
    append(plugins, {"convertShapeToPath", "sortAttrs"});
    return as_value_error(run_fixed(svg_text, precision, std::move(plugins)));
}

std::vector<PluginSpecCore> flatten_plugin_list(FlattenFlags flags) {
    std::vector<PluginSpecCore> plugins;
    if (flags.plain) append(plugins, {"removeComments", "removeMetadata", "removeEditorsNSData", "cleanupAttrs"});
    if (flags.shapes_to_paths) append(plugins, {"convertShapeToPath"});
    // Flattening asks for the transforms gone, also where the path data
    // that takes them is longer.
    if (flags.flatten_transforms) plugins.push_back(entry("convertTransform", {{"bakeAlways", json::Value(true)}}));
    if (flags.flatten_groups) append(plugins, {"collapseGroups"});
    append(plugins, {"removeEmptyContainers", "sortAttrs"});
    return plugins;
}

Result<std::string> flatten_svg_text(std::string_view svg_text, Precision precision, FlattenFlags flags) {
    return as_value_error(run_fixed(svg_text, precision, flatten_plugin_list(flags)));
}

Result<std::string> inline_styles_svg_text(std::string_view svg_text, Precision precision,
                                           bool remove_style_elements) {
    std::vector<PluginSpecCore> plugins;
    plugins.push_back(entry("inlineStyles", {{"removeStyleElement", json::Value(remove_style_elements)}}));
    append(plugins, {"convertStyleToAttrs", "cleanupAttrs", "removeEmptyContainers", "sortAttrs"});
    return as_value_error(run_fixed(svg_text, precision, std::move(plugins)));
}

std::vector<PluginSpecCore> sanitize_plugin_list(SanitizeFlags flags) {
    std::vector<PluginSpecCore> plugins;
    // What removes style sheets goes first (scripts and what embeds
    // documents, pictures, style elements, unsafe sheets): while a sheet's
    // attribute selector tests an attribute, cleanupAttrs keeps it as
    // written, and a sheet removed after it would leave it so for a second
    // run to rewrite.
    // cleanupAttrs rewrites attribute values (white space runs collapsed),
    // so it runs before every check of attribute text: the checks judge the
    // text that is written. Where collapsing could change what a value
    // loads it leaves the value as it is (keepMeaning): with the default
    // flags the checks let external references stand, so they cannot undo
    // such a change. The entries after the checks only remove or reorder.
    // The style attributes go before the empty attributes and containers
    // are judged: a `fill:url(#p)` keeps the pattern it names in use, so
    // removing it last left an unused, emptied pattern for a second run to
    // remove, and sanitizing twice gave another text than once.
    const PluginSpecCore unsafe_links =
        entry("removeUnsafeLinks", {{"removeExternal", json::Value(flags.remove_external_refs)},
                                    {"allowDataImages", json::Value(flags.allow_data_images)}});
    append(plugins, {"removeComments", "removeScripts", "removeScriptElement"});
    if (flags.remove_raster_images) append(plugins, {"removeRasterImages"});
    if (flags.remove_styles) append(plugins, {"removeStyleElement"});
    plugins.push_back(unsafe_links);
    plugins.push_back(entry("cleanupAttrs", {{"keepMeaning", json::Value(true)}}));
    plugins.push_back(unsafe_links);
    append(plugins, {"removeEventAttributes"});
    if (flags.remove_styles) plugins.push_back(entry("removeAttrs", {{"attrs", json::Value("style")}}));
    append(plugins, {"removeEmptyAttrs", "removeEmptyContainers", "sortAttrs"});
    return plugins;
}

Result<std::string> sanitize_svg_text(std::string_view svg_text, Precision precision, SanitizeFlags flags) {
    return run_fixed(svg_text, precision, sanitize_plugin_list(flags), kSanitizeDocumentRules);
}

}  // namespace krelo::optimizer
