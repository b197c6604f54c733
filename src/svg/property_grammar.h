#pragma once
// The grammar of the properties the system itself reads: whether a value
// is one CSS keeps for its property.
//
// CSS drops a declaration whose value does not parse for its property, so
// that an earlier or inherited value stands ("display:none;display:bogus"
// hides; "font-size:10px 50px" is no size). SVG drops a presentation
// attribute that does not parse the same way. Every reader of what an
// element declares (declared_value.h) and the cascade (cascaded_style.h)
// test values here, so that an invalid value never decides.
//
// Only the properties the system interprets have a grammar here: display,
// visibility, vector-effect, font-size, font, the geometry properties (x,
// y, cx, cy, r, rx, ry, width, height, d), stroke-width, transform,
// transform-origin, transform-box and the individual transform properties.
// Every other value is taken as valid: a value the system does not read is
// kept as written.
//
// A value that holds a substitution (var(), env(), attr()) is valid when
// read, as CSS reads it; what it gives is known only after substitution,
// which the system does not do. The CSS-wide keywords (inherit, initial,
// unset, revert, revert-layer) are valid for every property.

#include <string_view>

namespace krelo::svg {

// Where a value is written: a style declaration (CSS's grammar) or a
// presentation attribute (SVG's: a transform list for `transform`, plain
// numbers for lengths).
enum class ValueSource : unsigned char { Style, Attribute };

// True when `value` (trimmed, without importance marker) is a valid value of
// `property` (its name in any ASCII case) written in `source`.
bool is_valid_property_value(std::string_view property, std::string_view value, ValueSource source);

// True when `value` is one of the CSS-wide keywords.
bool is_css_wide_keyword(std::string_view value);

// True when `value` holds a var(), env() or attr() substitution.
bool holds_substitution(std::string_view value);

}  // namespace krelo::svg
