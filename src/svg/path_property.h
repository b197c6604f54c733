#pragma once
// The `d` property: the path data a style declaration gives a `path`.
//
// In CSS, `d` is `none` or `path(<string>)`; a string that is not path
// data read whole by SVG's grammar (pathdata/drawn_path_prefix.h: no error
// anywhere) makes the declaration invalid, so that it never decides and
// the `d` attribute stands, as browsers read it. The attribute itself is
// drawn up to its first error.

#include <optional>
#include <string>
#include <string_view>

namespace krelo::svg {

// The path data of a `d` value as a style declaration writes it (trimmed,
// without importance marker): the decoded string of `path("...")` (the
// function's name in any ASCII case, blanks and comments around the
// string), the empty text for `none`; nothing for any other value (a
// CSS-wide keyword included) or a string that is not path data.
std::optional<std::string> d_property_path_data(std::string_view value);

}  // namespace krelo::svg
