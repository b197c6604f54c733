#pragma once
// The shortest decimal digits of a 64-bit float, and the two texts built from
// them: the JSON code's, and the plain display that the path-data shape
// texts use too.

#include <string>

namespace krelo {

// Invariant: `digits` holds 1 to 17 decimal digits without leading zeros
// (just "0" for a zero) and without trailing zeros; the value is
// (negative ? -1 : 1) × 0.d1d2d3... × 10^(exponent + 1), that is, the first
// digit stands at the 10^exponent place.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

// The shortest digits that read back as `value`. Precondition: finite.
ShortestDigits shortest_digits(double value);

// The value in plain positional notation, never with an exponent, an
// integral value without a point, negative zero as "-0", and "NaN", "inf",
// "-inf" for the non-finite values (the way Rust displays a float).
std::string plain_decimal_text(double value);

}  // namespace krelo
