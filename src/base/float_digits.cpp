/*
 * Turns a double into text. shortest_digits lets std::to_chars in scientific form choose the
 * shortest round-trip digits. It then splits that text into a sign, a digit string and an
 * exponent. plain_decimal_text lays those digits out in positional form, padding with zeros or
 * placing the point as the exponent requires.
 */
#include "base/float_digits.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace krelo {

ShortestDigits shortest_digits(double value) {
    // Scientific form "-d.ddde+XX": the shortest round-trip digits and the
    // place of the first one, whatever the magnitude.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec;  // 64 bytes always suffice for a double
    ShortestDigits out;
    const char* p = buffer;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') out.digits.push_back(*p);
    }
    // The int from_chars takes no "+", so it is skipped: "1.5e+03" gives exponent 3.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, out.exponent);
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return out;
}

std::string plain_decimal_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const ShortestDigits d = shortest_digits(value);
    std::string out;
    if (d.negative) out.push_back('-');
    const int n = static_cast<int>(d.digits.size());
    // 0.05 has digits "5" and exponent -2, giving "0." plus one zero plus "5".
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else if (d.exponent + 1 >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
    }
    return out;
}

}  // namespace krelo
