#include "cli/option_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "base/ascii.h"
#include "pathdata/number_format.h"

namespace krelo::cli {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The shape of a decimal number once its sign is gone: where its parts are,
// so that an out-of-range conversion can tell overflow from underflow.
// Invariant: when `valid`, the text is digits [. digits] [e|E [sign] digits]
// with at least one mantissa digit.
struct DecimalShape {
    bool valid = false;
    std::size_t mantissa_end = 0;   // offset of the exponent letter, or the size
    std::int64_t exponent = 0;      // saturated to +-1e12
};

DecimalShape scan_decimal(std::string_view text) {
    DecimalShape shape;
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return shape;
    shape.mantissa_end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        std::size_t exponent_digits = 0;
        std::int64_t exponent = 0;
        constexpr std::int64_t kCap = 1'000'000'000'000;
        while (i < text.size() && is_digit(text[i])) {
            if (exponent < kCap) exponent = exponent * 10 + (text[i] - '0');
            ++i, ++exponent_digits;
        }
        if (exponent_digits == 0) return shape;
        shape.exponent = negative ? -exponent : exponent;
    }
    shape.valid = i == text.size();
    return shape;
}

// The place of the first non-zero mantissa digit: the mantissa lies in
// [10^(place-1), 10^place) ("5" gives 1, "0.5" gives 0, "0.05" gives -1);
// nullopt when every digit is zero.
std::optional<std::int64_t> leading_digit_place(std::string_view mantissa) {
    const std::size_t point = mantissa.find('.');
    std::string_view integer = mantissa.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const std::size_t first_integer = integer.find_first_not_of('0');
    if (first_integer != std::string_view::npos) {
        return static_cast<std::int64_t>(integer.size() - first_integer);
    }
    const std::size_t first_fraction = fraction.find_first_not_of('0');
    if (first_fraction == std::string_view::npos) return std::nullopt;
    return -static_cast<std::int64_t>(first_fraction);
}

}  // namespace

std::optional<std::uint64_t> read_unsigned_text(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> read_real_text(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_ascii_case(text, "nan")) {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    const DecimalShape shape = scan_decimal(text);
    if (!shape.valid) return std::nullopt;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too far from 1 for a double: infinity when the number is large,
        // zero when it is tiny.
        auto place = leading_digit_place(text.substr(0, shape.mantissa_end));
        bool huge = place && *place + shape.exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return sign * value;
}

Result<std::uint64_t> parse_unsigned_option(std::string_view word, std::string_view long_name) {
    if (auto value = read_unsigned_text(word)) return *value;
    return fail(std::string(long_name) + " must be an integer");
}

Result<std::uint8_t> parse_byte_option(std::string_view word, std::string_view long_name) {
    auto value = read_unsigned_text(word);
    if (!value || *value > 255) return fail(std::string(long_name) + " must be an integer");
    return static_cast<std::uint8_t>(*value);
}

Result<std::uint64_t> parse_count_option(std::string_view word, std::string_view long_name) {
    auto value = parse_unsigned_option(word, long_name);
    if (value && *value > pathdata::kMaxWriterCount) {
        return fail(std::string(long_name) + " must be at most " + std::to_string(pathdata::kMaxWriterCount));
    }
    return value;
}

Result<double> parse_real_option(std::string_view word, std::string_view long_name) {
    if (auto value = read_real_text(word)) return *value;
    return fail(std::string(long_name) + " must be a number");
}

}  // namespace krelo::cli
