#pragma once
// Edits of a document's root size: setting the viewBox and resizing.
//
// Both operations take SVG text and give the whole document written compact;
// they fail before producing any text, and never change their input.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo::svg {

// Decimals of viewBox numbers when the caller gives none.
inline constexpr std::size_t kDefaultViewBoxPrecision = 6;

// The four viewBox numbers through `format_number` (minify off) with
// `precision` decimals (6 when absent), joined by single spaces.
std::string format_viewbox_numbers(double min_x, double min_y, double width, double height,
                                   std::optional<std::size_t> precision = std::nullopt);

// A size text that is exactly one plain decimal number with a finite value
// rewritten with 6 decimals; any other text unchanged ("12.3456789" ->
// "12.345679", "1e3" -> "1000", "100px" stays). A number beyond the double
// range ("1e999") and the words inf and nan are kept as given: no reader
// takes a written "inf" for a size.
std::string normalize_number_attribute(std::string_view text);

// Replaces the root svg's viewBox by the four numbers of `viewbox` written
// with `precision`, optionally removing its width and height. Fails with a
// plain message: the parse or write message, "Root element is not <svg>",
// "viewBox requires four numbers: min-x min-y width height" or
// "viewBox width and height must be non-negative".
Result<std::string> set_svg_viewbox(std::string_view svg_text, std::string_view viewbox,
                                    std::optional<std::size_t> precision, bool remove_dimensions);

// Sets the root svg's width and/or height to the given texts (normalized).
// A root without viewBox first gets "0 0 w h" from its old size in user units
// (viewbox_from_size, user_units.h: none for a relative size), so the
// drawing scales with the new size. Failures are ErrorKind::ValueError:
// the parse or write message, "Root element is not <svg>", or "--width holds
// a character that XML cannot hold" (the same for --height).
Result<std::string> resize_svg_text(std::string_view svg_text, std::optional<std::string_view> width,
                                    std::optional<std::string_view> height);

}  // namespace krelo::svg
