#pragma once
// Shorthand properties and their longhands, as far as the readers and
// writers of declarations need them: which names must keep their order
// when declarations are rewritten, and the font size a `font` shorthand
// sets.

#include <optional>
#include <string>
#include <string_view>

namespace krelo::svg {

// The form under which property names are compared for relatedness: ASCII
// lower case, a vendor prefix ("-webkit-") dropped, and the names a
// shorthand sets without sharing its prefix filed under it ("line-height"
// under "font", "top" under "inset", "row-gap" under "gap", "align-items"
// and "justify-items" under "place-items"); the side and logical longhands
// of "margin", "padding", "inset", "border" and the like, and the sizes
// ("width", "inline-size", ...), each collapse into one form. A custom
// property ("--x") stays as it is.
std::string relation_form(std::string_view name);

// True when declaring one of two relation forms may change what the other
// declares: they are equal, or one is the other followed by "-" and more
// ("animation" and "animation-duration", "font" and "font-line-height"),
// unless the shorter is a property known to set only itself ("fill" and
// "fill-opacity", "stroke" and "stroke-width" are not related). A name
// neither known as a shorthand nor as such a property counts as a
// shorthand: errs towards relating, never the other way.
bool forms_related(std::string_view a, std::string_view b);

// forms_related for two property names.
inline bool properties_related(std::string_view a, std::string_view b) {
    return forms_related(relation_form(a), relation_form(b));
}

// The font size a `font` shorthand's value sets, as written ("20px" in
// "italic bold 20px/1.5 serif"); none when the value sets none that can be
// read (a system font such as "caption", or no size at all).
std::optional<std::string_view> font_size_in_font(std::string_view value);

}  // namespace krelo::svg
