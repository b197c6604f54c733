// Tokenizer of path data and number lists, and the number and arc-flag
// readers over its tokens.

#include "pathdata/path_tokenizer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "base/decimal.h"

namespace krelo::pathdata {
namespace {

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
    while (p < end && is_ascii_digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::size_t digits = static_cast<std::size_t>(p - integer);
    std::size_t fraction_digits = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        while (p < end && is_ascii_digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fraction_digits = static_cast<std::size_t>(p - fraction);
        digits += fraction_digits;
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool exponent_negative = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-')) ++q;
        if (q < end && is_ascii_digit(*q)) {
            for (; q < end && is_ascii_digit(*q); ++q) {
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
