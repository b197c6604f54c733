#pragma once
// Reading decimal numbers: the one reader of a whole decimal text, and the
// pieces that other number readers (the path tokenizer's fast scan, the JSON
// reader) share with it.
//
// Every reader here is locale-free and correctly rounded: what a text means
// never depends on the process's settings, and the same text gives the same
// double in path data, option words, attribute values and JSON.

#include <cstdint>
#include <optional>
#include <string_view>

namespace krelo {

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// 10^0 .. 10^22: every one is exact in a double.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr long long kLargestExactPower = 22;

// The exact fast path of decimal reading (Clinger's): a mantissa of at most
// 2^53 and a power of ten within +-22 are both exact doubles, so one
// multiplication or division, correctly rounded by the hardware, gives the
// correctly rounded value of mantissa * 10^power. Returns false (leaving
// `value` alone) outside that range.
inline bool exact_decimal_value(std::uint64_t mantissa, long long power, bool negative, double& value) {
    if (mantissa > (std::uint64_t{1} << 53) || power < -kLargestExactPower || power > kLargestExactPower) {
        return false;
    }
    const double m = static_cast<double>(mantissa);
    const double magnitude = power < 0 ? m / kExactPowersOfTen[-power] : m * kExactPowersOfTen[power];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Where an unsigned decimal text (digits, an optional point and digits, an
// optional exponent) lies when a conversion finds it out of the double range:
// true for an overflow (towards infinity), false for an underflow (towards
// zero). Decided from the power of ten of the first significant digit; the
// counts saturate, so absurdly long texts cannot overflow them.
bool decimal_overflows(std::string_view unsigned_text);

// The nearest 64-bit float to a decimal number text: an optional sign, digits
// with an optional point and fraction (at least one digit on either side of
// the point), an optional exponent ("e" or "E", an optional sign, at least
// one digit); nothing else. Magnitudes beyond the float range give an
// infinity of the right sign, magnitudes below it a zero. Nothing for any
// other text (a lone sign or point, "1e", "e5", surrounding blanks, ...).
std::optional<double> read_decimal(std::string_view text);

// read_decimal, or one of the words "inf", "infinity" and "nan" in any ASCII
// letter case after an optional sign (a NaN keeps the sign). This is the real
// number rule of option words, operation arguments, matrix values and number
// attributes.
std::optional<double> read_real(std::string_view text);

}  // namespace krelo
