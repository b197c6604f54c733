#pragma once
// The grammar of the properties the system itself reads or rewrites:
// whether CSS keeps a value for its property, drops it, or may do either.
//
// CSS drops a declaration whose value does not parse for its property, so
// that an earlier or inherited value stands ("display:none;display:bogus"
// hides; "font-size:10px 50px" is no size; "fill:green;fill:bogus" stays
// green). SVG drops a presentation attribute that does not parse the same
// way. Every reader of what an element declares (declared_value.h) and the
// cascade (cascaded_style.h) ask here, so that an invalid value never
// decides and a value that may be invalid never removes what came before.
//
// A verdict (value_verdict.h) is Valid only where browsers parse the value
// (checked against Chromium's own parser in the tests), Invalid only where
// none does, and Unknown where they part, where the grammar cannot tell (a
// math function, a keyword only one engine knows) and for every property
// without a grammar here.
//
// The properties with a grammar: display, visibility, vector-effect,
// font-size, font, the geometry properties (x, y, cx, cy, r, rx, ry, width,
// height, d), stroke-width, transform, transform-origin, transform-box, the
// individual transform properties, the paints (fill, stroke), the colours
// (color, stop-color, flood-color, lighting-color), the markers (marker,
// marker-start, marker-mid, marker-end) and the opacities (opacity,
// fill-opacity, stroke-opacity, stop-opacity, flood-opacity).
//
// A value that holds a substitution (var(), env(), attr()) is valid when
// read, as CSS reads it; what it gives is known only after substitution,
// which the system does not do. The CSS-wide keywords (inherit, initial,
// unset, revert, revert-layer) are valid for every property.

#include <string_view>

#include "svg/value_verdict.h"

namespace krelo::svg {

// Where a value is written: a style declaration (CSS's grammar) or a
// presentation attribute (SVG's: a transform list for `transform`, plain
// numbers for lengths).
enum class ValueSource : unsigned char { Style, Attribute };

// The verdict on `value` (trimmed, without importance marker) as a value of
// `property` (in property form, svg/shorthands.h) written in `source`.
ValueVerdict property_value_verdict(std::string_view property, std::string_view value, ValueSource source);

// False only when CSS surely drops `value` for `property` (its verdict is
// Invalid); true for every property without a grammar here.
bool is_valid_property_value(std::string_view property, std::string_view value, ValueSource source);

// True when a declaration of `value` for `property` may read otherwise in an
// element's `style` attribute than in a style sheet: Chromium reads an SVG
// element's style attribute with the quirks of old pages, where a plain
// number is a length of px for the sizes ("width:10") and a colour may lack
// its "#" ("color:ff0000"); a sheet of a standalone document reads neither.
// Such a declaration cannot move from a sheet into a style attribute.
bool reads_otherwise_in_style_attribute(std::string_view property, std::string_view value);

// True when `value` is one of the CSS-wide keywords.
bool is_css_wide_keyword(std::string_view value);

// True when `value` holds a var(), env() or attr() substitution.
bool holds_substitution(std::string_view value);

}  // namespace krelo::svg
