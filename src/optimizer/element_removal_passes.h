#pragma once
// Element-removing passes: plugins that delete whole elements (and what they
// need to decide). Each tests the children of the element it is given and then
// descends into the kept ones, so the root is never removed. removeUnsafeLinks
// and removeEditorsNSData, which remove elements and attributes, have files
// of their own (unsafe_links.h, editor_data.h).
//
// While a style sheet sees element order, or an element (or one inside it)
// carries an attribute a sheet's selector tests (sheet_facts.h), the passes
// that remove elements to make the document smaller leave it; those asked to
// remove given elements whatever they are (scripts, style sheets, pictures,
// elements by attribute) remove them all the same.
//
// Each pass is declared here and defined in element_removal_passes.cpp; its
// row in plugin_table.cpp points to it (see plugin_table.h, "how to add a
// plugin body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// Elements named "title", "desc" and "metadata".
void remove_title_pass(PassContext& context);
void remove_desc_pass(PassContext& context);
void remove_metadata_pass(PassContext& context);

// Elements that hold or load script: "script", SVG Tiny's "handler", and the
// HTML elements that embed active documents (iframe, frame, frameset,
// object, embed, applet) or redirect (meta), names compared without regard
// to ASCII case. removeScripts and removeScriptElement.
void remove_script_element_pass(PassContext& context);

// Elements named "style", in any letter case (a page that inlines the
// document reads <STYLE> as a style sheet). Also called by inlineStyles.
void remove_style_element_pass(PassContext& context);

// Elements named "image" in any letter case, whatever they refer to.
void remove_raster_images_pass(PassContext& context);

// Elements that display="none" or visibility="hidden" keeps from rendering
// (see is_hidden_element), unless something still needs them: an element
// whose subtree holds an id that the document refers to, an animation, a
// style sheet or a script, or, for visibility, a descendant that shows
// itself again.
void remove_hidden_elems_pass(PassContext& context);

// "text" and "tspan" elements without element children whose text is blank.
void remove_empty_text_pass(PassContext& context);

// Elements whose attributes match every entry of the params object
// (element_matches_params); nothing when params is no object.
void remove_elements_by_attr_pass(PassContext& context);

// Containers (kContainerElementNames) left without element children and
// without non-blank text, unless the document refers to them or, for a
// group, a filter draws for it. Works from the leaves up, so nested empty
// containers go in one run. Removes nothing where a style sheet's selectors
// see element order (":first-child", "+", "~"). Repeated pass.
void remove_empty_containers_pass(PassContext& context);

// Children of "defs" that nothing can refer to (no id in their subtree; style
// and script sheets stay), then "defs" left without element children.
// Repeated pass.
void remove_useless_defs_pass(PassContext& context);

// Groups without attributes replaced by their children, innermost first,
// except where a group is a unit of its parent (a switch chooses among whole
// children; a clipPath ignores groups), and nowhere when a style sheet may
// select such groups or see nesting. Repeated pass.
void collapse_groups_pass(PassContext& context);

}  // namespace krelo::optimizer
