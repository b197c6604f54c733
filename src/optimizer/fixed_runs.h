#pragma once
// The fixed runs: optimizer runs with preset "none", a fixed plugin list and
// every other option at its default (one pass, compact output, indent 2, no
// line-ending change, no final newline, no data URI), with the caller's
// precision as float_precision (absent: the plugins' own default).
//
// run_plain_svg_preset and sanitize_svg_text return the driver's message on
// failure; run_convert_shapes_preset, flatten_svg_text and
// inline_styles_svg_text return it as a ValueError-kind failure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "optimizer/optimize_options.h"

namespace krelo::optimizer {

using Precision = std::optional<std::uint64_t>;

// removeComments, removeMetadata, removeEditorsNSData, cleanupAttrs,
// removeEmptyContainers, sortAttrs.
Result<std::string> run_plain_svg_preset(std::string_view svg_text, Precision precision);

// convertShapeToPath, sortAttrs.
Result<std::string> run_convert_shapes_preset(std::string_view svg_text, Precision precision);

// What flatten_svg_text runs besides its fixed tail; a flag left out is off.
struct FlattenFlags {
    bool flatten_transforms = false;
    bool flatten_groups = false;
    bool shapes_to_paths = false;
    bool plain = false;
};

// With plain: removeComments, removeMetadata, removeEditorsNSData,
// cleanupAttrs; with shapes_to_paths: convertShapeToPath; with
// flatten_transforms: convertTransform; with flatten_groups: collapseGroups;
// always removeEmptyContainers, sortAttrs.
Result<std::string> flatten_svg_text(std::string_view svg_text, Precision precision, FlattenFlags flags);

// inlineStyles {"removeStyleElement": remove_style_elements},
// convertStyleToAttrs, cleanupAttrs, removeEmptyContainers, sortAttrs.
Result<std::string> inline_styles_svg_text(std::string_view svg_text, Precision precision,
                                           bool remove_style_elements);

// What sanitize_svg_text removes besides its fixed list, and how strictly it
// judges links. The defaults are those of the Python function sanitize_svg
// (and of the command without options).
struct SanitizeFlags {
    bool remove_external_refs = false;
    bool allow_data_images = true;
    bool remove_styles = false;
    bool remove_raster_images = false;
};

// removeComments, cleanupAttrs {"keepMeaning": true}, removeScripts,
// removeScriptElement, [removeRasterImages], [removeStyleElement],
// removeUnsafeLinks {"removeExternal", "allowDataImages"},
// removeEventAttributes, removeEmptyAttrs, [removeAttrs {"attrs": "style"}],
// removeEmptyContainers, sortAttrs: every entry that rewrites text comes
// before the checks, so what they judge is what is written. With the
// document rules of sanitize_rules.h: a root that is not "svg" fails with "Root element is not
// <svg>", and no comment, processing instruction or CDATA section is written.
Result<std::string> sanitize_svg_text(std::string_view svg_text, Precision precision, SanitizeFlags flags);

// The plugin lists of the runs above (tests and listings read them).
std::vector<PluginSpecCore> flatten_plugin_list(FlattenFlags flags);
std::vector<PluginSpecCore> sanitize_plugin_list(SanitizeFlags flags);

}  // namespace krelo::optimizer
