#pragma once
// The standard decimal-to-float reading of a whole text, as operation
// arguments, matrix values and number attributes use it.

#include <optional>
#include <string_view>

namespace krelo::pathdata {

// `text` read whole as a 64-bit float: a decimal number in the path grammar
// (optional sign, digits with an optional fraction, optional exponent;
// correctly rounded, out-of-range magnitudes becoming ±inf or ±0), or one of
// the words inf, infinity and nan in any letter case with an optional sign.
// Nothing for any other text, surrounding spaces included.
std::optional<double> read_standard_float(std::string_view text);

}  // namespace krelo::pathdata
