#pragma once
// Root passes: plugins that edit only the root element.

#include <cstdint>
#include <optional>
#include <string>

#include "optimizer/pass_context.h"
#include "optimizer/sheet_facts.h"

namespace krelo::optimizer {

// removeViewBox: removes the root's "viewBox" (svg::remove_attrs_matching).
// Elements below the root keep theirs.
void remove_view_box_pass(PassContext& context);

// removeDimensions: removes the root's "width" and "height"
// (svg::remove_attrs_matching).
void remove_dimensions_pass(PassContext& context);

// addClassesToSVGElement: appends the names of kClassNames, joined by single
// spaces, to the root's class (a space between the old and the added value
// when both are non-empty). Nothing is split, trimmed or deduplicated. No
// list, or an empty one, changes nothing.
void add_classes_to_svg_element_pass(PassContext& context);

// Refuses class names that XML cannot hold: "addClassesToSVGElement: a class
// name holds a character that XML cannot hold".
std::optional<std::string> add_classes_params_fault(const PassContext& context);

// addAttributesToSVGElement: when params is an object, sets one root
// attribute per member in ascending key order: the key as it stands, the
// value a string's text or any other value's compact JSON text. An
// attribute the root has under another prefix of the same namespace is
// replaced too (the reader refuses both on one element).
void add_attributes_to_svg_element_pass(PassContext& context);

// Refuses, for the first member in key order that has one, the faults that
// would make the written root unreadable, each message beginning with
// "addAttributesToSVGElement: ": a key that is a namespace declaration
// ("\"{key}\" is a namespace declaration, not an attribute"), that is no
// attribute name ("\"{key}\" is not an attribute name"), whose prefix the
// root has not declared ("the prefix of \"{key}\" is not declared"), or a
// value that XML cannot hold ("the value of \"{key}\" holds a character
// that XML cannot hold").
std::optional<std::string> add_attributes_params_fault(const PassContext& context);

// The first step of convertShapeToPath and convertEllipseToCircle: a root
// that is a basic shape with usable geometry becomes a "path" (prefix and
// bindings kept) with "d" and without kShapeGeometryAttributes; any other
// root stays as it is, and so does a root that carries an attribute a
// sheet's selector tests (`guard`). `precision` is the options'
// float_precision as given.
void convert_root_shape_to_path(svg::XmlElement& root, std::optional<std::uint64_t> precision,
                                const AttributeGuard& guard);

}  // namespace krelo::optimizer
