#pragma once
// Reading SVG transform lists and plain number lists.

#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Reads an SVG `transform` attribute (matrix, translate, scale, rotate, skewX,
// skewY; angles in degrees) into one matrix, the leftmost function applied
// last to a point. Empty or blank text gives the identity.
//
// The grammar is the attribute's own, as renderers read it: plain numbers
// without units ("rotate(90deg)" and "scale(200%)" do not read), each
// function closed by ")", functions and numbers separated by blanks (tab,
// line feed, form feed, carriage return, space) or one comma, nothing after
// the last function but blanks, and no number beyond single precision's
// range. Any fault makes the whole attribute unreadable: a renderer then
// draws the element untransformed.
// Errors: "Unsupported transform: {name}" (unknown name, or a name not
// followed by "("), the arity messages "matrix() transform requires 6
// values", "translate() transform requires 1 or 2 values", "scale()
// transform requires 1 or 2 values", "rotate() transform requires 1 or 3
// values", "skewX() transform requires 1 value", "skewY() transform
// requires 1 value", and "Invalid transform list: unexpected '{c}' at
// offset {n}" or "Invalid transform list: unexpected end" for any other
// fault.
Result<AffineMatrix> parse_transform_attribute(std::string_view text);

// Another name for parse_transform_attribute.
inline Result<AffineMatrix> parse_transform_list(std::string_view text) {
    return parse_transform_attribute(text);
}

// The numbers among the tokens of tokenize_path_text, in order: single-letter
// tokens and tokens that do not read as decimals are dropped ("10px" gives 10).
std::vector<double> parse_number_tokens(std::span<const std::string_view> tokens);

// parse_number_tokens(tokenize_path_text(text)).
std::vector<double> parse_number_list(std::string_view text);

}  // namespace krelo::pathdata
