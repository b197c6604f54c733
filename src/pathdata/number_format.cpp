// format_number and the default float display.

#include "pathdata/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/decimal.h"
#include "base/float_digits.h"

namespace krelo::pathdata {
namespace {

// 10^-1 .. 10^-23, each the double nearest to the power.
constexpr double kNegativePowersOfTen[] = {
    1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11, 1e-12,
    1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22, 1e-23};
// The largest d for which 10^d is exact (kExactPowersOfTen).
constexpr std::size_t kExactPowers = static_cast<std::size_t>(kLargestExactPower);

// The exact decimal expansion of a double ends within this many fraction
// digits (2^-1074 is the smallest step); further digits are zeros.
constexpr std::size_t kLongestFraction = 1074;

// Below 2^50 an integer k gives k / 10^d (d <= 22) whose fixed expansion at d
// places is exactly the digits of k: the double's error is under a quarter of
// the last place. This lets the common case skip the general formatter.
constexpr double kFastIntegerLimit = 1125899906842624.0;  // 2^50

double power_of_ten(std::size_t d) {
    return d <= kExactPowers ? kExactPowersOfTen[d] : std::pow(10.0, static_cast<double>(d));
}

double zero_threshold(std::size_t d) {
    if (d < kExactPowers + 1) return kNegativePowersOfTen[d];
    return std::pow(10.0, -static_cast<double>(d) - 1.0);
}

std::size_t write_text(char* out, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return n;
}

std::size_t write_non_finite(char* out, double value) {
    if (std::isnan(value)) return write_text(out, "NaN");
    return write_text(out, value < 0 ? "-inf" : "inf");
}

// Removes trailing zeros and then a trailing point from a fixed-notation text
// that holds a point; turns "-0" into "0"; with minify drops the zero of a
// leading "0." or "-0.". Returns the new length.
std::size_t tidy_fixed_text(char* text, std::size_t n, bool minify) {
    if (std::memchr(text, '.', n) != nullptr) {
        while (n > 0 && text[n - 1] == '0') --n;
        if (n > 0 && text[n - 1] == '.') --n;
    }
    if (n == 2 && text[0] == '-' && text[1] == '0') {
        text[0] = '0';
        n = 1;
    }
    if (minify) {
        if (n >= 2 && text[0] == '0' && text[1] == '.') {
            std::memmove(text, text + 1, n - 1);
            --n;
        } else if (n >= 3 && text[0] == '-' && text[1] == '0' && text[2] == '.') {
            std::memmove(text + 1, text + 2, n - 2);
            --n;
        }
    }
    return n;
}

// "00" to "99", for writing two digits per step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^0 .. 10^19: every power of ten below 2^64.
constexpr std::uint64_t kIntegerPowersOfTen[] = {1ull,
                                                 10ull,
                                                 100ull,
                                                 1000ull,
                                                 10000ull,
                                                 100000ull,
                                                 1000000ull,
                                                 10000000ull,
                                                 100000000ull,
                                                 1000000000ull,
                                                 10000000000ull,
                                                 100000000000ull,
                                                 1000000000000ull,
                                                 10000000000000ull,
                                                 100000000000000ull,
                                                 1000000000000000ull,
                                                 10000000000000000ull,
                                                 100000000000000000ull,
                                                 1000000000000000000ull,
                                                 10000000000000000000ull};

// The count of decimal digits of `value` (1 for 0): the bit width times
// log10(2) (1233/4096) gives the count or one more, and one comparison with
// the power of ten decides.
std::size_t decimal_digit_count(std::uint64_t value) {
    const int guess = (std::bit_width(value | 1) * 1233) >> 12;
    return static_cast<std::size_t>(guess + 1 - (value < kIntegerPowersOfTen[guess] ? 1 : 0));
}

// Writes the lowest `count` decimal digits of `value` to `out`, with leading
// zeros where `value` has fewer digits.
void write_padded_digits(char* out, std::size_t count, std::uint64_t value) {
    char* end = out + count;
    while (end - out >= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (end > out) *out = static_cast<char>('0' + value % 10);
}

// The eight decimal digits of `value` (below 10^8, with leading zeros) as
// byte values 0..9, the first digit in the lowest byte. The value is split
// into two halves of four digits, each half into two pairs and each pair into
// two digits, every lane at once: (x * 10486) >> 20 is x / 100 for x below
// 10^4 and (x * 103) >> 10 is x / 10 for x below 100, and no lane's product
// reaches the next lane (checked for every value below 10^8).
std::uint64_t eight_digit_bytes(std::uint64_t value) {
    const std::uint64_t halves = (value / 10000) | ((value % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
    return tens | ((pairs - tens * 10) << 8);
}

// Stores eight digit bytes (see eight_digit_bytes) as characters; on a
// little-endian machine the first digit lands first.
void store_eight_digits(char* out, std::uint64_t digit_bytes) {
    const std::uint64_t text = digit_bytes + 0x3030303030303030ULL;
    std::memcpy(out, &text, 8);
}

// The text of |k| / 10^d for 0 < |k| < 10^8 and d <= 8 (the usual case),
// written at `out` from the eight digits of |k|: the first 8 - d of them are
// the integer part, the rest the fraction. Leading zeros of the integer part
// are its low zero bytes and trailing zeros of the fraction its high zero
// bytes, so both are cut off by counting zero bits; no division is needed.
// The eight-digit stores may write past the text's end, within the number's
// room. Returns the end of the text.
char* write_short_scaled(char* out, std::uint64_t magnitude, std::size_t d, bool minify) {
    const std::uint64_t digits = eight_digit_bytes(magnitude);
    const std::size_t integer_digits = 8 - d;
    const std::uint64_t integer = d == 0 ? digits : digits & ((std::uint64_t{1} << (8 * integer_digits)) - 1);
    const std::uint64_t fraction = d == 0 ? 0 : digits >> (8 * integer_digits);
    if (integer != 0) {
        const int leading_zeros = std::countr_zero(integer) / 8;
        store_eight_digits(out, integer >> (8 * leading_zeros));
        out += integer_digits - static_cast<std::size_t>(leading_zeros);
    } else if (!minify) {
        *out++ = '0';  // (|k| is not 0, so a fraction follows)
    }
    if (fraction != 0) {
        *out++ = '.';
        store_eight_digits(out, fraction);
        out += 8 - std::countl_zero(fraction) / 8;
    }
    return out;
}

// The text of |k| / 10^d for 0 < |k| < 2^53 and d <= 22, at `out`: the
// integer and fraction parts are split with integer arithmetic (exact), the
// fraction's trailing zeros are divided away, and each part is written two
// digits per step. Kept out of line, like format_general. Returns the end of
// the text.
[[gnu::noinline]] char* write_long_scaled(char* out, std::uint64_t magnitude, std::size_t d, bool minify) {
    // |k| < 2^53 < 10^16, so from 16 decimals on everything is fraction.
    const std::uint64_t integer = d < 16 ? magnitude / kIntegerPowersOfTen[d] : 0;
    std::uint64_t fraction = d < 16 ? magnitude - integer * kIntegerPowersOfTen[d] : magnitude;
    std::size_t fraction_digits = fraction == 0 ? 0 : d;
    while (fraction_digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --fraction_digits;
    }
    if (integer > 0) {
        const std::size_t count = decimal_digit_count(integer);
        write_padded_digits(out, count, integer);
        out += count;
    } else if (!minify) {
        *out++ = '0';  // (|k| is not 0, so a fraction follows)
    }
    if (fraction_digits > 0) {
        *out++ = '.';
        write_padded_digits(out, fraction_digits, fraction);
        out += fraction_digits;
    }
    return out;
}

// The text of k / 10^d for an integer k with |k| < 2^53 and d <= 22, already
// tidied.
std::size_t write_scaled_integer(char* out, long long k, std::size_t d, bool minify) {
    if (k == 0) {
        out[0] = '0';
        return 1;
    }
    char* p = out;
    if (k < 0) *p++ = '-';
    const auto magnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
    const bool short_form = std::endian::native == std::endian::little && d <= 8 && magnitude < 100000000;
    p = short_form ? write_short_scaled(p, magnitude, d, minify) : write_long_scaled(p, magnitude, d, minify);
    return static_cast<std::size_t>(p - out);
}

// round(x), halves away from zero, for |x| < 2^52: the truncation and the
// remainder are exact there.
long long round_half_away(double x) {
    auto k = static_cast<long long>(x);
    const double rest = x - static_cast<double>(k);
    if (rest >= 0.5) ++k;
    if (rest <= -0.5) --k;
    return k;
}

// From 2^53 on every double is an integer, so rounding to any count of
// decimals leaves it as it is.
constexpr double kIntegralLimit = 9007199254740992.0;  // 2^53

// Below 2^52 the rounding round(x·10^d) / 10^d is exact enough: x·10^d still
// has a fraction to round away.
constexpr double kExactRoundingLimit = 4503599627370496.0;  // 2^52

// A value of at least 2^53 in magnitude: its shortest digits that read back
// as the same double, in plain notation (1e21 as "1" and 21 zeros), rather
// than its exact binary expansion, whose last digits say nothing.
std::size_t write_large_integer(char* out, double value) {
    const std::string text = plain_decimal_text(value);
    std::memcpy(out, text.data(), text.size());
    return text.size();
}

// format_number_to for every value: the rules step by step, through the
// exact fixed expansion. Kept out of line, so that the usual case above needs
// few registers.
[[gnu::noinline]] std::size_t format_general(char* buffer, double value, std::size_t decimals, bool minify,
                                             double* read_back) {
    if (read_back != nullptr) *read_back = value;
    if (!std::isfinite(value)) return write_non_finite(buffer, value);

    if (std::fabs(value) >= kIntegralLimit) return write_large_integer(buffer, value);
    double x = std::fabs(value) < zero_threshold(decimals) ? 0.0 : value;
    const double scale = power_of_ten(decimals);
    const double scaled = x * scale;
    if (std::fabs(scaled) < kExactRoundingLimit) x = std::round(scaled) / scale;
    // Where x·10^d reaches 2^52 it has no fraction left to round, and the
    // division back would move x by a unit of its last place: x stays
    // unrounded, and the fixed expansion below rounds it (correctly) instead.
    // So does an x·10^d that overflows (d >= 309).
    const int precision = static_cast<int>(std::min(decimals, kLongestFraction));
    const auto result =
        std::to_chars(buffer, buffer + number_text_room(decimals), x, std::chars_format::fixed, precision);
    const auto length = static_cast<std::size_t>(result.ptr - buffer);
    const std::size_t n = tidy_fixed_text(buffer, length, minify);
    if (read_back != nullptr) {
        *read_back = read_decimal(std::string_view(buffer, n)).value_or(x);
    }
    return n;
}

}  // namespace

std::size_t format_number_to(char* buffer, double value, std::size_t decimals, bool minify,
                             double* read_back) {
    // The usual case: x·10^d rounds to an integer k below 2^50, and the text
    // is k with a point. The zero rule needs no test here: a value below
    // 10^-(d+1) scales below 0.1 and so rounds to k = 0 anyway. Not-a-number
    // fails the comparison.
    if (decimals <= kExactPowers) {
        const double scale = kExactPowersOfTen[decimals];
        const double scaled = value * scale;
        if (std::fabs(scaled) < kFastIntegerLimit - 1.0) {
            const long long k = round_half_away(scaled);
            if (read_back != nullptr) *read_back = static_cast<double>(k) / scale;
            return write_scaled_integer(buffer, k, decimals, minify);
        }
    }
    return format_general(buffer, value, decimals, minify, read_back);
}

std::size_t format_relative_number_to(char* buffer, double target, double origin, std::size_t decimals,
                                      std::size_t finest_decimals, bool minify, double* landing) {
    const bool finite = std::isfinite(target) && std::isfinite(origin);
    if (finite && decimals <= kExactPowers) {
        const double scale = kExactPowersOfTen[decimals];
        const double scaled_target = target * scale;
        if (std::fabs(scaled_target) < kExactRoundingLimit) {
            // The unit count format_number rounds the target to (below 2^52
            // it rounds x·10^d halves away from zero, whichever path it
            // takes), and so the value its text reads back as.
            const long long target_units = round_half_away(scaled_target);
            const double rounded_target = static_cast<double>(target_units) / scale;
            // The fewest places the origin is written with, in which the
            // difference is exact; both unit counts stay within 2^52, so the
            // difference stays within 2^53 (below 10^16, as
            // write_scaled_integer needs).
            constexpr long long kUnitLimit = 1LL << 52;
            const std::size_t last = std::min(std::max(finest_decimals, decimals), kExactPowers);
            for (std::size_t places = decimals; places <= last; ++places) {
                const std::size_t extra = places - decimals;
                if (extra > 18) break;
                const auto factor = static_cast<long long>(kIntegerPowersOfTen[extra]);
                if ((target_units < 0 ? -target_units : target_units) > kUnitLimit / factor) break;
                const double origin_scale = kExactPowersOfTen[places];
                const double scaled_origin = origin * origin_scale;
                if (!(std::fabs(scaled_origin) < kExactRoundingLimit)) break;
                const long long origin_units = round_half_away(scaled_origin);
                if (static_cast<double>(origin_units) / origin_scale != origin) continue;
                *landing = rounded_target;
                return write_scaled_integer(buffer, target_units * factor - origin_units, places, minify);
            }
            double read_back = 0.0;
            const std::size_t n = format_number_to(buffer, rounded_target - origin, decimals, minify, &read_back);
            *landing = origin + read_back;
            return n;
        }
    }
    double read_back = 0.0;
    const std::size_t n = format_number_to(buffer, target - origin, decimals, minify, &read_back);
    *landing = origin + read_back;
    return n;
}

std::size_t exact_decimals(double magnitude, std::size_t decimals, std::size_t finest) {
    for (std::size_t places = std::min(finest, kExactPowers); places > decimals; --places) {
        if (std::fabs(magnitude) * kExactPowersOfTen[places] < kExactRoundingLimit) return places;
    }
    return decimals;
}

std::string format_number(double value, std::size_t decimals, bool minify) {
    char buffer[kNumberTextCapacity];
    return std::string(buffer, format_number_to(buffer, value, decimals, minify));
}

void append_number(std::string& out, double value, std::size_t decimals, bool minify) {
    char buffer[kNumberTextCapacity];
    out.append(buffer, format_number_to(buffer, value, decimals, minify));
}

void append_plain_float(std::string& out, double value) {
    // The JSON layer owns the shortest-digits conversion; fixed-notation
    // to_chars would print large values' exact digits instead.
    out += plain_decimal_text(value);
}

std::string plain_float_text(double value) {
    std::string out;
    append_plain_float(out, value);
    return out;
}

}  // namespace krelo::pathdata
