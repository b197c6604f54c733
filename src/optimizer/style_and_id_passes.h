#pragma once
// Style and id passes: style attributes normalised, ids cleaned up or
// prefixed. inlineStyles, with many helpers of its own, has a file of its
// own (inline_styles.h).
//
// Each pass is declared here and defined in style_and_id_passes.cpp; its row
// in plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body").

#include <optional>
#include <string>

#include "optimizer/pass_context.h"
#include "optimizer/sheet_facts.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// mergeStyles, minifyStyles: every `style` attribute rewritten as its
// declarations in cascade order (CascadedStyle), sorted by name; a `style`
// without declarations is removed. Nothing changes while a sheet's
// attribute selector tests `style` (sheet_facts.h).
void minify_styles_pass(PassContext& context);
void minify_styles(svg::XmlElement& root, const SheetFacts& sheets, svg::StyleCascades& cascades);

// cleanupIds, cleanupIDs: removes every id that nothing in the document
// refers to. References are found in one scan: "#id" href values, url(#id)
// in attribute values and in style sheets, and id selectors of style sheets.
// Values are compared as parsed, so an id holding "&" or "<" matches its
// reference. No id goes while a sheet's attribute selector tests ids
// ("[id^=a]", sheet_facts.h).
void cleanup_ids_pass(PassContext& context);

// prefixIds: every id gets kIdPrefix in front, and so does every whole
// reference to an id of the document: an href value "#id", url(#id) in any
// attribute value or style sheet, and "#id" selectors of style sheets.
// Colours, external URLs and other text stay as they are. Nothing changes
// while a sheet's attribute selector tests ids (sheet_facts.h).
void prefix_ids_pass(PassContext& context);

// Refuses a prefix that XML cannot hold: "prefixIds: the prefix holds a
// character that XML cannot hold".
std::optional<std::string> prefix_ids_params_fault(const PassContext& context);

}  // namespace krelo::optimizer
