// Tokenizer of path data and number lists, and the number and arc-flag
// readers over its tokens.

#include "pathdata/path_tokenizer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace krelo::pathdata {
namespace {

// 10^0 .. 10^22, each exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What a character can do at the start of a token.
enum class CharClass : unsigned char { Skip, Letter, Number };

constexpr auto kCharClasses = [] {
    std::array<CharClass, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = CharClass::Letter;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = CharClass::Letter;
    for (int c = '0'; c <= '9'; ++c) table[c] = CharClass::Number;
    table['+'] = table['-'] = table['.'] = CharClass::Number;
    return table;
}();

// A number token as the scanner finds it. Invariant: `length` > 0; when
// `exact` is set, `value` is the correctly rounded value of the token.
struct NumberScan {
    std::size_t length;
    bool exact;
    double value;
};

// The exact fast path of decimal reading (Clinger's): a mantissa of at most
// 2^53 and a power of ten within +-22 are both exact doubles, so one
// multiplication or division, correctly rounded by the hardware, gives the
// correctly rounded value of mantissa * 10^power. Returns false (leaving
// `value` alone) outside that range.
bool exact_decimal_value(std::uint64_t mantissa, long long power, bool negative, double& value) {
    if (mantissa > (std::uint64_t{1} << 53) || power < -22 || power > 22) return false;
    const double m = static_cast<double>(mantissa);
    const double magnitude = power < 0 ? m / kPowersOfTen[-power] : m * kPowersOfTen[power];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Scans the number token that starts at `begin` (a sign, point or digit) and
// ends before `end`: sign, digits, point and digits, and an exponent only
// when a digit follows the exponent letter and its sign. Reads the value on
// the way when all its digits (at most 19, so the mantissa cannot overflow)
// fit the exact fast path; any other token, including texts that are no
// number at all (".", "-", ".e5"), is left to read_decimal.
NumberScan scan_number(const char* begin, const char* end) {
    const char* p = begin;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    std::uint64_t mantissa = 0;  // wraps for more than 19 digits, which are then not used
    const char* const integer = p;
    while (p < end && is_digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::size_t digits = static_cast<std::size_t>(p - integer);
    std::size_t fraction_digits = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        while (p < end && is_digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fraction_digits = static_cast<std::size_t>(p - fraction);
        digits += fraction_digits;
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool exponent_negative = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-')) ++q;
        if (q < end && is_digit(*q)) {
            for (; q < end && is_digit(*q); ++q) {
                if (exponent < 1'000'000) exponent = exponent * 10 + (*q - '0');
            }
            if (exponent_negative) exponent = -exponent;
            p = q;
        }
    }
    NumberScan scan{static_cast<std::size_t>(p - begin), false, 0.0};
    if (digits > 0 && digits <= 19) {
        const long long power = exponent - static_cast<long long>(fraction_digits);
        scan.exact = exact_decimal_value(mantissa, power, negative, scan.value);
    }
    return scan;
}

// Where the value of a decimal text lies when from_chars finds it out of
// range: true for an overflow (to infinity), false for an underflow (to zero).
// Decided from the power of ten of the first significant digit; the counts
// saturate so that absurdly long texts cannot overflow them.
bool decimal_overflows(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    long long integer_digits = 0;  // significant digits before the point
    long long leading_fraction_zeros = 0;
    bool seen_significant = false;
    for (; i < n && is_digit(text[i]); ++i) {
        if (text[i] != '0') seen_significant = true;
        if (seen_significant && integer_digits < 1'000'000'000) ++integer_digits;
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && is_digit(text[i]); ++i) {
            if (seen_significant) continue;
            if (text[i] != '0') {
                seen_significant = true;
            } else if (leading_fraction_zeros < 1'000'000'000) {
                ++leading_fraction_zeros;
            }
        }
    }
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        for (; i < n && is_digit(text[i]); ++i) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    const long long magnitude =
        integer_digits > 0 ? exponent + integer_digits - 1 : exponent - leading_fraction_zeros - 1;
    return magnitude > 0;
}

// The readers, shared by the token list and the token stream.
template <class Cursor>
Result<double> read_number_from(Cursor& cursor, std::string_view name) {
    if (cursor.at_end()) return fail("Unexpected end of path data");
    const std::string_view token = cursor.peek();
    cursor.advance();
    if (is_command_letter(token)) return fail(std::string(name) + " requires a number");
    if (const auto value = read_decimal(token)) return *value;
    return fail("Invalid numeric token: " + std::string(token));
}

template <class Cursor>
Result<std::uint32_t> read_arc_flag_from(Cursor& cursor, std::string_view name) {
    if (cursor.at_end() || cursor.next_is_command()) {
        return fail("Arc command requires " + std::string(name));
    }
    const std::string_view token = cursor.peek();
    if (token.empty() || (token[0] != '0' && token[0] != '1')) {
        return fail("Arc command " + std::string(name) + " must be 0 or 1");
    }
    if (token.size() == 1) {
        cursor.advance();
    } else {
        cursor.shrink_front();
    }
    return token[0] == '1' ? 1u : 0u;
}

}  // namespace

std::vector<std::string_view> tokenize_path_text(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (PathTokenStream stream(text); !stream.at_end(); stream.advance()) {
        tokens.push_back(stream.peek());
    }
    return tokens;
}

PathTokenStream::PathTokenStream(std::string_view text) : end_(text.data() + text.size()) {
    find_token(text.data());
}

void PathTokenStream::find_token(const char* from) {
    exact_ = false;
    // Separators and every other character (brackets, '#', vertical tab,
    // bytes of non-ASCII characters) are dropped.
    for (const char* p = from; p < end_; ++p) {
        switch (kCharClasses[static_cast<unsigned char>(*p)]) {
            case CharClass::Letter:
                current_ = std::string_view(p, 1);
                return;
            case CharClass::Number: {
                const NumberScan scan = scan_number(p, end_);
                current_ = std::string_view(p, scan.length);
                exact_ = scan.exact;
                value_ = scan.value;
                return;
            }
            case CharClass::Skip:
                break;
        }
    }
    current_ = std::string_view(end_, 0);
}

std::string_view PathTokenStream::peek_second() const {
    if (at_end()) return {};
    PathTokenStream rest = *this;
    rest.advance();
    return rest.peek();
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
    for (; i < n && is_digit(text[i]); ++i, ++mantissa_digits) take_digit(text[i], false);
    if (i < n && text[i] == '.') {
        for (++i; i < n && is_digit(text[i]); ++i, ++mantissa_digits) take_digit(text[i], true);
    }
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
        for (; i < n && is_digit(text[i]); ++i, ++exponent_digits) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponent_digits == 0) return std::nullopt;
        if (exponent_negative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    // Digits beyond the nineteenth were all zeros when nothing was dropped.
    if (double value; !dropped && exact_decimal_value(mantissa, scale + exponent, negative, value)) {
        return value;
    }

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
    return read_number_from(cursor, name);
}

Result<std::uint32_t> read_arc_flag(PathTokenCursor& cursor, std::string_view name) {
    return read_arc_flag_from(cursor, name);
}

Result<double> read_number(PathTokenStream& stream, std::string_view name) {
    return read_number_from(stream, name);
}

Result<std::uint32_t> read_arc_flag(PathTokenStream& stream, std::string_view name) {
    return read_arc_flag_from(stream, name);
}

}  // namespace krelo::pathdata
