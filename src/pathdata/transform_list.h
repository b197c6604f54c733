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
// last to a point. Empty or blank text gives the identity. Reading stops
// without error at a character that is neither a separator nor a letter.
// Errors: "Unsupported transform: {name}" (unknown name, or a name not
// followed by "("), and "matrix() transform requires 6 values",
// "translate() transform requires at least 1 value", "scale() transform
// requires at least 1 value", "rotate() transform requires 1 or 3 values",
// "skewX() transform requires 1 value", "skewY() transform requires 1 value".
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
