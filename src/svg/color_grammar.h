#pragma once
// The grammars of colours, paints and markers: whether CSS keeps a value of
// `color`, `stop-color`, `fill`, `stroke` and their kin, of the markers and
// of the opacities.
//
// Sure where every browser agrees: the named colours, `transparent`,
// `currentcolor`, "#" and 3, 4, 6 or 8 hex digits, rgb()/rgba()/hsl()/hsla()
// with plain numbers in their comma or space forms, a paint's `none` and
// url() with an optional fallback colour; a word that names no colour, a
// number, a dimension, a wrong count of arguments ("rgb(1,2)") or two
// colours ("green blue") are dropped. Unknown where browsers part or the
// grammar does not look: system colours, vendor keywords, `none` channels,
// math functions inside a colour, the newer colour functions (lab(),
// color-mix(), ...), context paints.

#include <string_view>

#include "svg/value_verdict.h"

namespace krelo::svg {

// A <color>.
ValueVerdict color_verdict(std::string_view value);

// A paint (`fill`, `stroke`): none, a colour, url() with an optional
// fallback (none or a colour), a context paint.
ValueVerdict paint_verdict(std::string_view value);

// A marker (`marker`, `marker-start`, `marker-mid`, `marker-end`): none or
// a url().
ValueVerdict marker_verdict(std::string_view value);

// An opacity: one number or percentage.
ValueVerdict opacity_verdict(std::string_view value);

// True when `value` holds a number, a dimension or a word of hex digits,
// which a browser's quirk may read as a colour without its "#" ("ff0000",
// "123", "1e3"), as Chromium reads the `color` of an SVG element's style
// attribute.
bool may_be_hashless_color(std::string_view value);

}  // namespace krelo::svg
