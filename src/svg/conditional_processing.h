#pragma once
// Conditional processing: the attributes that decide whether an element is
// drawn at all, and the choice a `switch` makes among its children.
//
// An element whose conditions fail is not drawn, with all its content,
// wherever it stands; a `switch` draws only the first of its SVG children
// whose conditions hold. Conditions are judged as a browser for a reader of
// English judges them:
//   - `systemLanguage`: a comma-separated list of language tags, each
//     trimmed of ASCII white space; it holds when one of them is "en" or
//     begins with "en-", in any ASCII case. A list without a tag (an empty
//     value) fails.
//   - `requiredExtensions`: a list of URIs separated by ASCII white space; it
//     holds when there is at least one and each names an extension browsers
//     support (the XHTML and MathML namespaces, which foreignObject content
//     may use). An empty list fails.
//   - `requiredFeatures` plays no part (browsers no longer read it).
// Only the plain attributes count, not ones of another namespace.

#include <array>
#include <string_view>

#include "svg/xml_tree.h"

namespace krelo::svg {

// The attributes that decide whether an element is drawn. requiredFeatures,
// which browsers ignore, is listed too: older renderers still read it, so
// the optimizer leaves it where it may matter.
inline constexpr std::array<std::string_view, 3> kConditionalAttributes = {"requiredExtensions", "requiredFeatures",
                                                                         "systemLanguage"};

// True when `local` is the local name of one of kConditionalAttributes, in
// any ASCII case: a page that inlines the document lower-cases attribute
// names, then reads them as SVG's. Such an attribute decides by its mere
// presence (an empty one fails, where none holds), so it is never dropped
// for being empty.
bool is_conditional_attribute(std::string_view local);

// True when `element` is an SVG element of the document whose root is
// `root`: in the SVG namespace, or in none where the root is in none too (a
// document that declares no namespace is read as SVG) or where the element
// carries no bindings at all (an element the system made, written in its
// parent's default namespace). An element that undeclares the default
// namespace (xmlns="") in an SVG document is not one.
bool is_svg_element(const XmlElement& element, const XmlElement& root);

// True when the element's conditional attributes hold (see above).
bool conditions_hold(const XmlElement& element);

// True when `child`, an element child of `parent`, is one of the children
// a switch chooses among: `parent` is an SVG `switch` and `child` an SVG
// element. Removing such a child, or changing its conditions, changes what
// the switch draws; children of other namespaces never take part.
bool is_switch_case(const XmlElement& parent, const XmlElement& child, const XmlElement& root);

// The child a `switch` draws: its first switch case whose conditions hold,
// or nullptr when none does (a renderer then draws nothing).
const XmlElement* chosen_switch_case(const XmlElement& choice, const XmlElement& root);

}  // namespace krelo::svg
