#pragma once
// The root namespace rule of every optimizer pass.
//
// A root `svg` element that declares no default namespace gets the SVG
// namespace as its default namespace binding, so the written root starts
// with xmlns="http://www.w3.org/2000/svg" right after its name. It is a
// binding (svg::XmlElement::namespaces), not an attribute, so no plugin that
// removes or sorts attributes can drop or move it; only the removeXMLNS
// post-pass, which removes declarations from the written text, does.
// A root that declares a default namespace of its own keeps it (one default
// declaration is written, never two); a root of any other name gets nothing.

#include "svg/xml_tree.h"

namespace krelo::optimizer {

// Applies the rule to `root`. The elements below it that inherited the
// empty default namespace inherit the SVG one instead, so none of them is
// written with xmlns="" (an element below a default namespace of its own
// that undeclares it keeps doing so).
void bind_svg_namespace_on_root(svg::XmlElement& root);

}  // namespace krelo::optimizer
