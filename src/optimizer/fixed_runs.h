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

// With plain: removeComments, removeMetadata, removeEditorsNSData,
// cleanupAttrs; with shapes_to_paths: convertShapeToPath; with
// flatten_transforms: convertTransform; with flatten_groups: collapseGroups;
// always removeEmptyContainers, sortAttrs.
Result<std::string> flatten_svg_text(std::string_view svg_text, Precision precision, bool flatten_transforms,
                                     bool flatten_groups, bool shapes_to_paths, bool plain);

// inlineStyles {"removeStyleElement": remove_style_elements},
// convertStyleToAttrs, cleanupAttrs, removeEmptyContainers, sortAttrs.
Result<std::string> inline_styles_svg_text(std::string_view svg_text, Precision precision,
                                           bool remove_style_elements);

// removeComments, removeScripts, removeScriptElement,
// [removeRasterImages], [removeStyleElement], removeUnsafeLinks
// {"removeExternal", "allowDataImages"}, removeEventAttributes,
// cleanupAttrs, removeEmptyAttrs, removeEmptyContainers, sortAttrs,
// [removeAttrs {"attrs": "style"}]; with the document rules of
// sanitize_rules.h: a root that is not "svg" fails with "Root element is not
// <svg>", and no comment, processing instruction or CDATA section is written.
Result<std::string> sanitize_svg_text(std::string_view svg_text, Precision precision, bool remove_external_refs,
                                      bool allow_data_images, bool remove_styles, bool remove_raster_images);

// The plugin lists of the runs above (tests and listings read them).
std::vector<PluginSpecCore> flatten_plugin_list(bool flatten_transforms, bool flatten_groups, bool shapes_to_paths,
                                                bool plain);
std::vector<PluginSpecCore> sanitize_plugin_list(bool remove_external_refs, bool allow_data_images,
                                                 bool remove_styles, bool remove_raster_images);

}  // namespace krelo::optimizer
