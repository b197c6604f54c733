#pragma once
// Style and id passes: style sheets inlined, style attributes normalised, ids
// cleaned up or prefixed.
//
// Each pass is declared here and defined in style_and_id_passes.cpp; its row
// in plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body").

#include <optional>
#include <string>

#include "optimizer/pass_context.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// inlineStyles: the declarations of style-sheet rules whose selector is
// simple (read_simple_selector) are copied into the `style` attribute of the
// elements they select, in cascade order: rules by specificity, then by
// document order; the element's own declarations after them; important rule
// declarations after those, the element's own important ones last. A
// property that some rule the pass cannot match (combinators, pseudo-classes,
// at-rules, sheets for other media) also declares is left to the sheet, so
// the renderer's cascade decides it as before. Sheets whose `type` is not CSS
// or whose `media` is not for the screen are not read.
//
// With kRemoveStyleElement, each sheet keeps exactly what was not inlined
// (at-rules, rules the pass could not match or not fully inline); a sheet
// left with nothing is removed. Then runs minify_styles_pass.
void inline_styles_pass(PassContext& context);

// mergeStyles, minifyStyles: every `style` attribute rewritten as its
// declarations in cascade order (CascadedStyle), sorted by name; a `style`
// without declarations is removed.
void minify_styles_pass(PassContext& context);
void minify_styles(svg::XmlElement& root);

// cleanupIds, cleanupIDs: removes every id that nothing in the document
// refers to. References are found in one scan: "#id" href values, url(#id)
// in attribute values and in style sheets, and id selectors of style sheets.
// Values are compared as parsed, so an id holding "&" or "<" matches its
// reference.
void cleanup_ids_pass(PassContext& context);

// prefixIds: every id gets kIdPrefix in front, and so does every whole
// reference to an id of the document: an href value "#id", url(#id) in any
// attribute value or style sheet, and "#id" selectors of style sheets.
// Colours, external URLs and other text stay as they are.
void prefix_ids_pass(PassContext& context);

// Refuses a prefix that XML cannot hold: "prefixIds: the prefix holds a
// character that XML cannot hold".
std::optional<std::string> prefix_ids_params_fault(const PassContext& context);

}  // namespace krelo::optimizer
