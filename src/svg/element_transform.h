#pragma once
// The coordinate system of an element inside a document: the transforms of
// its ancestors and its own, composed.

#include "svg/css_transform.h"
#include "svg/declared_value.h"

namespace krelo::svg {

// The element's own transform as a renderer draws it, from what it declares
// (declared_value.h): the `transform` property (a style declaration, in
// CSS's syntax, beats the attribute, an SVG transform list), the individual
// `translate`, `rotate` and `scale` properties of its style, about its
// `transform-origin` (0 0 unless declared) within its `transform-box`;
// lengths resolve against `lengths`. See resolve_element_transform for
// what does not read or resolve. CSS-wide keywords: "initial" and "unset"
// give the initial value (none; an origin of 50% 50%), "revert" the
// user-agent's (none; an origin of 0 0), "revert-layer" the attribute
// (declared_value.h), and "inherit", the parent's value, is Unresolved.
TransformReading element_transform(const DeclaredStyle& declared, const LengthContext& lengths);

}  // namespace krelo::svg
