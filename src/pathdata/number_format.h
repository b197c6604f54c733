#pragma once
// Turning numbers into text: `format_number`, the one rule for every number
// in SVG and path output, and `plain_float_text`, the default float display
// used where a number is written without rounding (shape templates, point
// lists).

#include <cstddef>
#include <string>

namespace krelo::pathdata {

// The largest count a user may hand to the writers: decimals and precision
// of numbers, indentation of documents. Every caller that takes such a count
// from a user refuses larger ones (format_number itself accepts any count);
// beyond it one number or one line could grow to gigabytes.
inline constexpr std::size_t kMaxWriterCount = 65535;

// Room that `format_number_to` may need: the longest text any double can give
// (exact expansions end after 1074 fraction digits; 309 integer digits).
inline constexpr std::size_t kNumberTextCapacity = 1408;

// Room that `format_number_to` may need at a given count of decimals: a sign,
// 309 integer digits, a point and the fraction digits (the exact expansion
// ends after 1074). Never more than kNumberTextCapacity.
inline constexpr std::size_t number_text_room(std::size_t decimals) {
    return 311 + (decimals < 1074 ? decimals : 1074);
}

// The number as text with at most `decimals` fraction digits:
//  1. |x| < 10^-(decimals+1) becomes 0;
//  2. x is rounded to decimals places, halves away from zero, as
//     round(x·10^d)/10^d in 64-bit floats while x·10^d is below 2^52 (beyond
//     that the division back would move x off its own value, so x is kept
//     and step 3 rounds it; a finite value never prints as "inf" or "NaN");
//  3. fixed notation with the exact decimal expansion of that double,
//     correctly rounded to `decimals` places (0.1 at 20 gives
//     "0.10000000000000000555"); a magnitude of 2^53 or more (always an
//     integer) is written with its shortest digits that read back as the
//     same double instead (1e21 as "1" and 21 zeros);
//  4. trailing zeros and a trailing point are removed, "-0" becomes "0";
//  5. with minify "0.5" becomes ".5" and "-0.5" becomes "-.5".
// Non-finite values print as "inf", "-inf" and "NaN". Never fails, for any
// count (digits past the end of the exact expansion are zeros anyway).
std::string format_number(double value, std::size_t decimals, bool minify);

// format_number written into `buffer` (room for at least
// number_text_room(decimals) chars), without allocating. Returns the text's
// length; bytes of the room past the text may be overwritten too. When
// `read_back` is given it receives the value a decimal reader gets back from
// the text (what a path reader reconstructs; writers use it to avoid drift in
// relative output).
std::size_t format_number_to(char* buffer, double value, std::size_t decimals, bool minify,
                             double* read_back = nullptr);

// The relative number that takes a reader from `origin` to the very point
// the absolute text of `target` takes it to (format_number's rounding of
// `target` to `decimals` places), written into `buffer` (room for
// number_text_room(finest_decimals) chars). The text is the exact decimal
// difference of the two, computed in integer units of the last place:
// rounding the difference on its own would part from the rounded target at a
// tie (26.53125 - 27.40625 gives -0.8750, landing one unit off 26.5313).
// That takes `decimals` places where `origin` is itself a value of
// `decimals` places (the double nearest to one), and up to `finest_decimals`
// where it is one of more places (a point written finer than the rest,
// as a faithful arc's end may be). Both scaled values must stay below 2^52
// and the places at most 22; elsewhere (an origin of no such places, or
// magnitudes beyond) the text is the difference between the rounded target
// and the origin, rounded to `decimals` places: the nearest a relative
// number can land. Returns the text's length; `landing` receives the point a
// decimal reader reaches: exactly the absolute form's read-back value in the
// first case, origin plus the number's read-back value otherwise. A target
// or origin that is not finite writes their difference as format_number
// does ("inf", "-inf", "NaN").
std::size_t format_relative_number_to(char* buffer, double target, double origin, std::size_t decimals,
                                      std::size_t finest_decimals, bool minify, double* landing);

// The most decimals, from `decimals` up to `finest`, at which numbers of up
// to `magnitude` still come to fewer than 2^52 units of the last decimal
// (at most 22 decimals): there each double stands for one decimal of that
// many places, and format_relative_number_to lands exactly. `decimals`
// itself when no more do.
std::size_t exact_decimals(double magnitude, std::size_t decimals, std::size_t finest);

// Appends format_number(value, decimals, minify) to `out`.
void append_number(std::string& out, double value, std::size_t decimals, bool minify);

// The default float display: the shortest decimal that reads back as the
// same double, in plain positional notation (never an exponent: 1e21 prints
// as 1 and 21 zeros, 1e-7 as "0.0000001"); integral values without a point;
// negative zero as "-0"; "NaN", "inf", "-inf" for the non-finite values.
std::string plain_float_text(double value);

// Appends plain_float_text(value) to `out`.
void append_plain_float(std::string& out, double value);

}  // namespace krelo::pathdata
