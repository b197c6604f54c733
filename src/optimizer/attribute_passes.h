#pragma once
// Attribute passes: plugins that rewrite, reorder or remove attributes of
// every element, the root included, parents before children. The attribute
// halves of removeUnsafeLinks and removeEditorsNSData live with their
// element halves (unsafe_links.h, editor_data.h).
//
// The passes read and change only attributes that SVG reads
// (svg::svg_attr_name): a prefixed attribute of another namespace ("u:fill",
// "rdf:about") stays as written. The exceptions go by the local name
// whatever the namespace: removeEventAttributes (an event handler is
// removed under any prefix), removeAttrs' patterns and sortAttrs' order.
//
// An attribute that a style sheet's attribute selector tests
// (AttributeGuard, sheet_facts.h) is rewritten, added or removed by none of
// them but those asked to remove given attributes (removeAttrs,
// removeEventAttributes) and the sanitizer's removals of what is unsafe.
//
// Each pass is declared here and defined in attribute_passes.cpp; its row in
// plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body").

#include <string>
#include <string_view>

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// Every value's runs of ASCII white space become one space; ends trimmed.
// Other white space (a no-break space) is a character like any other:
// renderers split and trim values at ASCII white space only. With
// kKeepMeaning, a value that holds a backslash stays as it is: there the
// clean-up could change what the value means, and what it loads, since CSS
// ends a hex escape with one white space ("\68  ttp" reads "h ttp", its
// collapsed form "\68 ttp" reads "http"). With it, a value that a URL
// reader reads stays as it is too: a
// URL-valued attribute (href, src, ...: kUrlValuedAttributes), the values
// an animation gives one, and a value that calls a CSS loader ("url(...)"):
// the reader drops a tab and keeps a space, so "ht&#9;tp:" and "ht tp:" are
// different URLs.
void cleanup_attrs_pass(PassContext& context);

// Colour properties (kColorProperties, as attributes and inside `style`)
// written in their shortest hexadecimal form (minify_color_value); a `style`
// with declarations is written back in its sorted normal form, the deciding
// declaration of each name (svg/declared_value.h) kept.
void convert_colors_pass(PassContext& context);

// Attributes whose value is the empty text, except those whose mere
// presence matters (presence_matters: an empty systemLanguage or
// requiredExtensions keeps its element from rendering, every attribute of
// an XHTML element may be a boolean one, hidden or disabled), an empty href
// on an element that holds another href (xlink:href: the empty one wins and
// loads nothing), and, where a style sheet holds an attribute selector ("["),
// those whose name the sheets hold ("[class]" sees an empty class); where a
// sheet imports another or an HTML link loads one, whose rules may hold any
// selector, every one.
void remove_empty_attrs_pass(PassContext& context);

// XLink attributes: keys whose prefix is bound to the XLink namespace,
// whatever the prefix. An XLink href becomes a plain href unless there is
// one already; the XLink bindings that nothing uses any more go.
void remove_xlink_pass(PassContext& context);

// Declarations of `style` that are presentation attributes with plain values
// become attributes (replacing an attribute of that name, which the
// declaration overrides anyway); the rest stays in `style`. Of each name
// only the deciding declaration (svg/declared_value.h) counts: an important
// one is no plain value, so it stays in `style` and keeps deciding.
void convert_style_to_attrs_pass(PassContext& context);

// Attributes whose local name begins with "on" in any letter case.
void remove_event_attributes_pass(PassContext& context);

// Attributes named enable-background.
void cleanup_enable_background_pass(PassContext& context);

// version="1.1" and type="text/css".
void remove_unknowns_and_defaults_pass(PassContext& context);

// x, y, width and height of groups.
void remove_non_inheritable_group_attrs_pass(PassContext& context);

// Stroke details of an element whose stroke is none, and the fill opacity of
// one whose fill is none, where nothing depends on them: no style sheet or
// style declaration can change the paint, nothing below the element sets
// the paint (it would inherit the details), no animation below it may set
// it, and no marker scales by them.
void remove_useless_stroke_and_fill_pass(PassContext& context);

// Attributes matching the patterns of removeAttrs / removeAttributesBySelector
// ("*", an exact name, "prefix*", "/substring/"), letters compared without
// regard to ASCII case.
void remove_named_attributes_pass(PassContext& context);

// Attributes sorted: "d" first, then by local name, stable. On an element
// with two local names that differ only in letter case the names are
// compared folded to lower case, so those two keep their order.
void sort_attrs_pass(PassContext& context);

// A colour value in its shortest form: "white" and "black", "#RRGGBB" and
// "rgb(r, g, b)" (numbers or percentages) become "#rrggbb" or "#rgb", ASCII
// white space around them dropped; any other value (rgb with alpha, names,
// "none", url(...), one with other white space around it, which no browser
// reads as a colour) is returned as it is.
std::string minify_color_value(std::string_view value);

}  // namespace krelo::optimizer
