/*
 * Reads decimal texts into doubles. read_decimal checks the grammar by hand and gathers up to 19
 * significant digits on the way, then tries the exact fast path of exact_decimal_value. Otherwise
 * it passes the unsigned body to std::from_chars. When from_chars reports the value out of range,
 * decimal_overflows picks infinity or zero from the place of the first significant digit.
 * read_real adds the words inf, infinity and nan on top of read_decimal.
 */
#include "base/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/ascii.h"

namespace krelo {

bool decimal_overflows(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    long long integer_digits = 0;  // significant digits before the point
    long long leading_fraction_zeros = 0;
    bool seen_significant = false;
    for (; i < n && is_ascii_digit(text[i]); ++i) {
        if (text[i] != '0') seen_significant = true;
        // Counting starts at the first non-zero digit, so "007" counts 1; the count saturates at a
        // billion.
        if (seen_significant && integer_digits < 1'000'000'000) ++integer_digits;
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && is_ascii_digit(text[i]); ++i) {
            // Once the integer part held a significant digit, fraction digits cannot move the
            // first digit's place.
            if (seen_significant) continue;
            if (text[i] != '0') {
                seen_significant = true;
            } else if (leading_fraction_zeros < 1'000'000'000) {
                ++leading_fraction_zeros;
            }
        }
    }
    if (!seen_significant) return false;  // a zero, whatever its exponent
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        for (; i < n && is_ascii_digit(text[i]); ++i) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // The power of ten of the first significant digit: "123e306" gives 306 + 3 - 1 = 308, and
    // "0.001e-400" gives -400 - 2 - 1 = -403.
    const long long magnitude =
        integer_digits > 0 ? exponent + integer_digits - 1 : exponent - leading_fraction_zeros - 1;
    // Only out-of-range texts reach here, and those lie far on one side of zero, so the sign alone
    // decides.
    return magnitude > 0;
}

std::optional<double> read_decimal(std::string_view text) {
    // Check the grammar first (from_chars also takes "inf", "nan" and hex
    // forms, which are not numbers here), gathering up to 19 significant
    // digits on the way for the exact fast path below.
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t body = i;
    std::uint64_t mantissa = 0;
    int significant = 0;   // digits gathered into the mantissa, at most 19
    bool dropped = false;  // a non-zero digit did not fit into the mantissa
    long long scale = 0;   // the power of ten of the mantissa's last digit
    std::size_t mantissa_digits = 0;
    // Leading zeros never enter the mantissa, but a fraction digit still lowers the scale. For
    // "0.05" the integer zero is skipped, the fraction zero gives scale -1, and the 5 gives
    // mantissa 5 with scale -2. Past 19 digits, integer digits raise the scale and fraction digits
    // are dropped.
    const auto take_digit = [&](char c, bool fraction) {
        if (significant < 19) {
            if (c != '0' || significant > 0) {
                mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                ++significant;
            }
            if (fraction) --scale;
        } else {
            if (c != '0') dropped = true;
            if (!fraction) ++scale;
        }
    };
    for (; i < n && is_ascii_digit(text[i]); ++i, ++mantissa_digits) take_digit(text[i], false);
    if (i < n && text[i] == '.') {
        for (++i; i < n && is_ascii_digit(text[i]); ++i, ++mantissa_digits) take_digit(text[i], true);
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "+" or "." alone are
    // refused.
    if (mantissa_digits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponent_negative = text[i] == '-';
            ++i;
        }
        std::size_t exponent_digits = 0;
        for (; i < n && is_ascii_digit(text[i]); ++i, ++exponent_digits) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        // "1e" and "1e+" are refused.
        if (exponent_digits == 0) return std::nullopt;
        if (exponent_negative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    // Digits beyond the nineteenth were all zeros when nothing was dropped.
    if (double value; !dropped && exact_decimal_value(mantissa, scale + exponent, negative, value)) {
        return value;
    }

    // The sign is stripped here and put back at the end, so a negative underflow gives -0.0 and
    // "-1e999" gives minus infinity.
    const std::string_view unsigned_text = text.substr(body);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(),
                                           value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // On out-of-range, from_chars leaves `value` as it was, so it is set here.
        value = decimal_overflows(unsigned_text) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != unsigned_text.data() + unsigned_text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<double> read_real(std::string_view text) {
    // The words are tried only after the decimal reading fails.
    if (auto value = read_decimal(text)) return value;
    bool negative = false;
    std::string_view word = text;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double sign = negative ? -1.0 : 1.0;
    if (equals_ignoring_ascii_case(word, "inf") || equals_ignoring_ascii_case(word, "infinity")) return sign * kInf;
    if (equals_ignoring_ascii_case(word, "nan")) {
        // copysign keeps the sign, so "-nan" gives a negative NaN.
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    return std::nullopt;
}

}  // namespace krelo
