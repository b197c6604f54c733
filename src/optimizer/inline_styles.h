#pragma once
// inlineStyles, in a file of its own with its helpers (inline_styles.cpp):
// reading the sheets, matching their simple selectors, and what stays in
// the sheets.
//
// Its row in plugin_table.cpp points to the pass (see plugin_table.h, "how to
// add a plugin body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// inlineStyles: the declarations of style-sheet rules whose selector is
// simple (read_simple_selector) are copied into the `style` attribute of the
// elements they select, in cascade order: rules by specificity, then by
// document order; the element's own declarations after them; important rule
// declarations after those, the element's own important ones last. A
// property that some rule the pass cannot match (combinators, pseudo-classes,
// at-rules, sheets for other media) also declares is left to the sheet, so
// the renderer's cascade decides it as before, and so is one a rule declares
// with a value that Chromium reads otherwise in a style attribute
// (svg::reads_otherwise_in_style_attribute: "width:10"). Sheets whose `type`
// is not CSS or whose `media` is not for the screen are not read. Nothing is
// inlined while a sheet's attribute selector tests `style` (sheet_facts.h).
//
// With kRemoveStyleElement, each sheet keeps exactly what was not inlined
// (at-rules, rules the pass could not match or not fully inline); a sheet
// left with nothing is removed. Then runs minify_styles_pass.
void inline_styles_pass(PassContext& context);

}  // namespace krelo::optimizer
