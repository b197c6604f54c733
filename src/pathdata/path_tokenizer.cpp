// Tokenizer of path data and number lists, and the number and arc-flag
// readers over its tokens.

#include "pathdata/path_tokenizer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace krelo {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the number that starts at text[pos] (a sign, point or digit):
// sign, digits, point and digits, and an exponent only when a digit follows
// the exponent letter and its sign.
std::size_t number_length(std::string_view text, std::size_t pos) {
    const std::size_t n = text.size();
    std::size_t i = pos;
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < n && is_digit(text[i])) ++i;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i])) ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) ++j;
            i = j;
        }
    }
    return i - pos;
}

// Where the value of a decimal text lies when from_chars finds it out of
// range: true for an overflow (to infinity), false for an underflow (to zero).
// Decided from the power of ten of the first significant digit; the exponent
// saturates so that absurdly long exponents cannot overflow the count.
bool decimal_overflows(std::string_view digits_and_exponent) {
    std::size_t i = 0;
    const std::size_t n = digits_and_exponent.size();
    long long integer_digits = 0;  // significant digits before the point
    long long leading_fraction_zeros = 0;
    bool seen_significant = false;
    while (i < n && is_digit(digits_and_exponent[i])) {
        if (digits_and_exponent[i] != '0') seen_significant = true;
        if (seen_significant && integer_digits < 1'000'000'000) ++integer_digits;
        ++i;
    }
    if (i < n && digits_and_exponent[i] == '.') {
        ++i;
        while (i < n && is_digit(digits_and_exponent[i])) {
            if (!seen_significant) {
                if (digits_and_exponent[i] != '0') {
                    seen_significant = true;
                } else if (leading_fraction_zeros < 1'000'000'000) {
                    ++leading_fraction_zeros;
                }
            }
            ++i;
        }
    }
    long long exponent = 0;
    if (i < n && (digits_and_exponent[i] == 'e' || digits_and_exponent[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (digits_and_exponent[i] == '+' || digits_and_exponent[i] == '-')) {
            negative = digits_and_exponent[i] == '-';
            ++i;
        }
        while (i < n && is_digit(digits_and_exponent[i])) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (digits_and_exponent[i] - '0');
            ++i;
        }
        if (negative) exponent = -exponent;
    }
    const long long magnitude =
        integer_digits > 0 ? exponent + integer_digits - 1 : exponent - leading_fraction_zeros - 1;
    return magnitude > 0;
}

}  // namespace

std::vector<std::string_view> tokenize_path_text(std::string_view text) {
    std::vector<std::string_view> tokens;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (is_ascii_letter(c)) {
            tokens.push_back(text.substr(i, 1));
            ++i;
        } else if (is_digit(c) || c == '+' || c == '-' || c == '.') {
            const std::size_t len = number_length(text, i);
            tokens.push_back(text.substr(i, len));
            i += len;
        } else {
            // Separators and every other character (brackets, '#', vertical
            // tab, bytes of non-ASCII characters) are dropped.
            ++i;
        }
    }
    return tokens;
}

std::optional<double> read_decimal(std::string_view text) {
    // Check the grammar first: from_chars also takes "inf", "nan" and hex
    // forms, which are not numbers here.
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t body = i;
    std::size_t mantissa_digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++mantissa_digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i])) ++i, ++mantissa_digits;
    }
    if (mantissa_digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < n && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;

    const std::string_view unsigned_text = text.substr(body);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(unsigned_text.data(),
                                           unsigned_text.data() + unsigned_text.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = decimal_overflows(unsigned_text) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != unsigned_text.data() + unsigned_text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

Result<double> read_number(PathTokenCursor& cursor, std::string_view name) {
    if (cursor.at_end()) return fail("Unexpected end of path data");
    const std::string_view token = cursor.tokens[cursor.index++];
    if (is_command_letter(token)) return fail(std::string(name) + " requires a number");
    if (const auto value = read_decimal(token)) return *value;
    return fail("Invalid numeric token: " + std::string(token));
}

Result<std::uint32_t> read_arc_flag(PathTokenCursor& cursor, std::string_view name) {
    if (cursor.at_end() || cursor.next_is_command()) {
        return fail("Arc command requires " + std::string(name));
    }
    std::string_view& token = cursor.tokens[cursor.index];
    if (token.empty() || (token[0] != '0' && token[0] != '1')) {
        return fail("Arc command " + std::string(name) + " must be 0 or 1");
    }
    const std::uint32_t flag = token[0] == '1' ? 1u : 0u;
    if (token.size() == 1) {
        ++cursor.index;
    } else {
        token.remove_prefix(1);
    }
    return flag;
}

}  // namespace krelo
