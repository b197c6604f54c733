/*
 * Reads JSON text in place through one index into the text, with no separate token pass. Codecs
 * call the typed readers (read_bool, read_string, read_unsigned, read_signed, read_f64,
 * read_null_if_next) and walk compound values with open, next_element and close_array, or
 * next_key, read_colon and close_object; read_value builds a dynamic Value and skip_value only
 * checks syntax. All readers share index_, the nesting depth_ and a per-depth first_ flag, so an
 * opened container must be walked with next_element or next_key until it returns false and then
 * closed, which is what restores depth_. Each fault becomes an Error carrying a line and column.
 */
#include "json/json_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/decimal.h"
#include "base/unicode.h"
#include "json/found_text.h"

namespace krelo::json {

namespace {

constexpr std::string_view kEofValue = "EOF while parsing a value";
constexpr std::string_view kEofString = "EOF while parsing a string";
constexpr std::string_view kEofList = "EOF while parsing a list";
constexpr std::string_view kEofObject = "EOF while parsing an object";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kInvalidEscape = "invalid escape";
constexpr std::string_view kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";

// Only these four bytes count as JSON whitespace; a form feed or vertical tab between tokens is
// reported as an unexpected byte.
bool is_json_space(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The -1 for a non-hex byte lets read_hex4 consume all four bytes before it reports the bad
// escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A number as read: an unsigned or a negative integer when it fits, a float
// otherwise (also for "-0" and for any fraction or exponent).
struct Cursor::Number {
    // Only the member selected by kind is meaningful; the other two keep their zero values.
    enum class Kind { Unsigned, Signed, Float } kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0.0;

    // Gives the "{found}" part of a refusal, so 300 reads "integer `300`" and 1.5 reads "floating
    // point `1.5`".
    std::string found() const {
        switch (kind) {
            case Kind::Unsigned: return found_integer(u);
            case Kind::Signed: return found_integer(i);
            case Kind::Float: break;
        }
        return found_float(f);
    }
};

// ---- looking ahead and errors ----------------------------------------------

int Cursor::peek() {
    while (index_ < text_.size() && is_json_space(static_cast<unsigned char>(text_[index_]))) ++index_;
    // peek moves index_ past whitespace, so a later error_here or advance works from the token
    // itself; bytes come back as 0 to 255 and end of text as -1.
    return index_ < text_.size() ? static_cast<unsigned char>(text_[index_]) : -1;
}

// Line is one more than the newlines before `at`, and column is the byte count from the line start
// to `at`. For "[1,\nx]" with `at` = 5 the line is 2 and the column 1; columns count bytes, not
// characters.
Error Cursor::position_error(std::string_view fault, std::size_t at) const {
    const std::string_view before = text_.substr(0, at);
    const std::size_t last_break = before.rfind('\n');
    const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::string message(fault);
    message += " at line " + std::to_string(line) + " column " + std::to_string(at - line_start);
    return Error{std::move(message)};
}

Error Cursor::error_here(std::string_view fault) const { return position_error(fault, index_); }

Error Cursor::error_at_peek(std::string_view fault) const {
    // Reports the peeked byte as consumed, so its column is 1-based; the clamp gives end of text
    // the column just past the last byte.
    return position_error(fault, std::min(text_.size(), index_ + 1));
}

// Scalars are consumed before the message is built so the position lands after them, and a fault
// inside them (a broken literal or bad escape) is reported instead. Brackets are not consumed, so
// "sequence" and "map" refusals point at the bracket.
Error Cursor::invalid_type_at_next(std::string_view wanted) {
    std::string found;
    switch (peek()) {
        case 'n':
            advance();
            if (auto r = read_literal("ull"); !r) return r.error();
            found = "null";
            break;
        case 't':
        case 'f': {
            // index_ sits on the 't' or 'f' that peek just returned.
            const bool value = text_[index_] == 't';
            advance();
            if (auto r = read_literal(value ? "rue" : "alse"); !r) return r.error();
            found = found_bool(value);
            break;
        }
        case '"': {
            advance();
            std::string text;
            if (auto r = read_string_body(&text); !r) return r.error();
            found = found_string(text);
            break;
        }
        case '[': found = "sequence"; break;
        case '{': found = "map"; break;
        // A byte that cannot start any value is reported as such rather than as a type mismatch.
        default: {
            const int c = peek();
            if (c != '-' && !is_ascii_digit(c)) return error_at_peek("expected value");
            auto number = read_number(true);
            if (!number) return number.error();
            found = number->found();
        }
    }
    return error_here("invalid type: " + found + ", expected " + std::string(wanted));
}

// A fraction or exponent is the wrong type for an integer target, while an integer out of range is
// the wrong value: for u8, 1.5 gives "invalid type: floating point `1.5`, expected u8" and 300
// gives "invalid value: integer `300`, expected u8".
Error Cursor::invalid_number_value(const Number& number, std::string_view wanted) const {
    if (number.kind == Number::Kind::Float) {
        return error_here("invalid type: " + number.found() + ", expected " + std::string(wanted));
    }
    return error_here("invalid value: " + number.found() + ", expected " + std::string(wanted));
}

// ---- scalar pieces -----------------------------------------------------------

Result<void> Cursor::read_literal(std::string_view rest) {
    // Each byte is consumed even when it mismatches, so "nax" reports "expected ident" just past
    // the 'x', and "nu" at end of text reports EOF.
    for (char expected : rest) {
        if (index_ == text_.size()) return forward(error_here(kEofValue));
        if (text_[index_++] != expected) return forward(error_here("expected ident"));
    }
    return {};
}

// Reads the number at the cursor, which starts with '-' or a digit. With
// `keep_value` false only the syntax is checked (skipped values), and a
// number cut short by the end of the text is an invalid number rather than a
// missing value, as skipping readers commonly report it.
Result<Cursor::Number> Cursor::read_number(bool keep_value) {
    // Callers must have peeked a '-' or a digit here; the negative test below depends on it.
    const std::size_t start = index_;
    const std::string_view cut_short = keep_value ? kEofValue : kInvalidNumber;
    const auto next_is = [&](auto test) { return index_ < text_.size() && test(text_[index_]); };
    const auto digits = [&] { while (next_is(is_ascii_digit)) ++index_; };

    const bool negative = text_[index_] == '-';
    if (negative) ++index_;
    if (index_ == text_.size()) return std::unexpected(error_here(cut_short));
    const char lead = text_[index_++];
    // A leading zero must stand alone: "01" is an invalid number reported at the second digit,
    // while "0.5" and "0e1" go on.
    if (lead == '0') {
        if (next_is(is_ascii_digit)) return std::unexpected(error_at_peek(kInvalidNumber));
    } else if (is_ascii_digit(lead)) {
        digits();
    } else {
        return std::unexpected(error_here(kInvalidNumber));
    }
    bool is_float = false;
    if (next_is([](char c) { return c == '.'; })) {
        ++index_;
        // A '.' needs at least one digit after it: "1." at end of text is cut short, "1.x" is an
        // invalid number.
        if (!next_is(is_ascii_digit)) {
            return std::unexpected(error_at_peek(index_ == text_.size() ? cut_short : kInvalidNumber));
        }
        digits();
        is_float = true;
    }
    if (next_is([](char c) { return c == 'e' || c == 'E'; })) {
        ++index_;
        if (next_is([](char c) { return c == '+' || c == '-'; })) ++index_;
        // After 'e' and an optional sign at least one digit must follow; the byte is consumed
        // before the test, so "1eX" is reported just past the 'X'.
        if (index_ == text_.size()) return std::unexpected(error_here(cut_short));
        if (!is_ascii_digit(text_[index_++])) return std::unexpected(error_here(kInvalidNumber));
        digits();
        is_float = true;
    }

    Number number;
    // Skipped numbers are never converted, so no range fault can arise from them.
    if (!keep_value) return number;
    const char* first = text_.data() + start;
    const char* last = text_.data() + index_;
    if (!is_float) {
        std::uint64_t magnitude = 0;
        // The magnitude is parsed without the sign; a magnitude above 18446744073709551615 fails
        // here and falls through to the float reading, giving a Float near 1.8446744073709552e19
        // for "18446744073709551616".
        auto [end, ec] = std::from_chars(first + (negative ? 1 : 0), last, magnitude);
        if (ec == std::errc()) {
            constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
            if (!negative) {
                number.kind = Number::Kind::Unsigned;
                number.u = magnitude;
                return number;
            }
            // Zero is excluded so "-0" becomes the float -0.0. 2^63 cannot be negated as int64, so
            // it maps directly to the minimum; larger negative magnitudes drop to the float
            // reading.
            if (magnitude != 0 && magnitude <= kMinMagnitude) {
                number.kind = Number::Kind::Signed;
                number.i = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                      : -static_cast<std::int64_t>(magnitude);
                return number;
            }
        }
    }
    number.kind = Number::Kind::Float;
    // The double reading includes the sign, since `first` still points at the '-'.
    auto [end, ec] = std::from_chars(first, last, number.f);
    // Out of range covers both too large and too small magnitudes; decimal_overflows on the
    // unsigned digits decides which, and the other case is taken as zero with the number's sign.
    if (ec == std::errc::result_out_of_range) {
        const char* digits = negative ? first + 1 : first;
        if (decimal_overflows(std::string_view(digits, static_cast<std::size_t>(last - digits)))) {
            return std::unexpected(error_here("number out of range"));
        }
        number.f = negative ? -0.0 : 0.0;
    } else if (std::isinf(number.f)) {
        return std::unexpected(error_here("number out of range"));
    }
    return number;
}

Result<unsigned> Cursor::read_hex4() {
    // With fewer than four bytes left the cursor jumps to the end so the EOF position is the end
    // of text.
    if (text_.size() - index_ < 4) {
        index_ = text_.size();
        return std::unexpected(error_here(kEofString));
    }
    unsigned value = 0;
    bool valid = true;
    // A non-hex byte adds zero and only clears `valid`; all four bytes are consumed first so the
    // fault is reported after the escape.
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(text_[index_ + k]);
        valid = valid && h >= 0;
        value = value * 16 + static_cast<unsigned>(h < 0 ? 0 : h);
    }
    index_ += 4;
    if (!valid) return std::unexpected(error_here(kInvalidEscape));
    return value;
}

// After a backslash. `out` null: a skipped string, whose \u escapes are not
// checked for surrogate pairing.
Result<void> Cursor::read_escape(std::string* out) {
    if (index_ == text_.size()) return forward(error_here(kEofString));
    const char c = text_[index_++];
    char plain;
    switch (c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            auto unit = read_hex4();
            if (!unit) return forward(unit.error());
            // Skipped strings consume the four hex digits and stop, so surrogate pairing is never
            // checked for them.
            if (!out) return {};
            unsigned code = *unit;
            if (code >= 0xDC00 && code <= 0xDFFF) return forward(error_here(kLoneSurrogate));
            if (code >= 0xD800 && code <= 0xDBFF) {
                for (char expected : {'\\', 'u'}) {
                    if (index_ == text_.size()) return forward(error_here(kEofString));
                    if (text_[index_++] != expected) return forward(error_here("unexpected end of hex escape"));
                }
                auto low = read_hex4();
                if (!low) return forward(low.error());
                if (*low < 0xDC00 || *low > 0xDFFF) return forward(error_here(kLoneSurrogate));
                code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
            }
            append_utf8(*out, static_cast<char32_t>(code));
            return {};
        }
        default: return forward(error_here(kInvalidEscape));
    }
    // Each simple escape adds exactly one byte.
    if (out) out->push_back(plain);
    return {};
}

// After the opening quote; stops after the closing quote. `out` null: the
// string is only checked (skipped values).
Result<void> Cursor::read_string_body(std::string* out) {
    // Unescaped bytes are copied in runs: each run is appended when an escape or the closing quote
    // is reached, then restarts after the escape.
    std::size_t run = index_;  // first byte not yet copied
    bool valid_utf8 = true;
    for (;;) {
        while (index_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[index_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            if (c < 0x80) {
                ++index_;
                continue;
            }
            // Invalid UTF-8 is only noted here, so the string is read to its closing quote and the
            // fault is reported after it; a control byte, bad escape or missing quote is reported
            // first.
            const Utf8Char ch = decode_utf8(text_, index_);
            valid_utf8 = valid_utf8 && ch.valid;
            index_ += ch.length;
        }
        // The text ended inside the string, with no closing quote.
        if (index_ == text_.size()) return forward(error_here(kEofString));
        if (out) out->append(text_, run, index_ - run);
        const char c = text_[index_++];
        if (c == '"') break;
        // Bytes below 0x20 must be escaped inside a string.
        if (c != '\\') return forward(error_here("control character (\\u0000-\\u001F) found while parsing a string"));
        if (auto r = read_escape(out); !r) return r;
        run = index_;
    }
    if (!valid_utf8) return forward(error_here("invalid unicode code point"));
    return {};
}

// ---- scalar values -----------------------------------------------------------

Result<bool> Cursor::read_bool(std::string_view wanted) {
    const int c = peek();
    // End of text is a missing value; any other non-boolean start becomes an "invalid type"
    // refusal naming what was found.
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    if (c != 't' && c != 'f') return std::unexpected(invalid_type_at_next(wanted));
    advance();
    if (auto r = read_literal(c == 't' ? "rue" : "alse"); !r) return forward(r.error());
    return c == 't';
}

Result<void> Cursor::read_string(std::string& out, std::string_view wanted) {
    const int c = peek();
    if (c == -1) return forward(error_at_peek(kEofValue));
    if (c != '"') return std::unexpected(invalid_type_at_next(wanted));
    advance();
    // Clearing first means a reused buffer holds only this string.
    out.clear();
    return read_string_body(&out);
}

Result<std::uint64_t> Cursor::read_unsigned(std::uint64_t max, std::string_view wanted) {
    const int c = peek();
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    if (c != '-' && !is_ascii_digit(c)) return std::unexpected(invalid_type_at_next(wanted));
    auto number = read_number(true);
    if (!number) return forward(number.error());
    // Only a non-negative integer within max passes; a negative integer or any float goes to
    // invalid_number_value, so -1 for u8 gives "invalid value: integer `-1`, expected u8".
    if (number->kind == Number::Kind::Unsigned && number->u <= max) return number->u;
    return std::unexpected(invalid_number_value(*number, wanted));
}

Result<std::int64_t> Cursor::read_signed(std::int64_t min, std::int64_t max, std::string_view wanted) {
    const int c = peek();
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    if (c != '-' && !is_ascii_digit(c)) return std::unexpected(invalid_type_at_next(wanted));
    auto number = read_number(true);
    if (!number) return forward(number.error());
    // Non-negative integers arrive as Unsigned and negative ones as Signed, so each kind is tested
    // against its own bound.
    if (number->kind == Number::Kind::Unsigned && number->u <= static_cast<std::uint64_t>(max)) {
        return static_cast<std::int64_t>(number->u);
    }
    if (number->kind == Number::Kind::Signed && number->i >= min && number->i <= max) return number->i;
    return std::unexpected(invalid_number_value(*number, wanted));
}

Result<double> Cursor::read_f64(std::string_view wanted) {
    const int c = peek();
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    if (c != '-' && !is_ascii_digit(c)) return std::unexpected(invalid_type_at_next(wanted));
    auto number = read_number(true);
    if (!number) return forward(number.error());
    switch (number->kind) {
        // Integers are accepted as f64 by conversion; a large u64 may round to the nearest double.
        case Number::Kind::Unsigned: return static_cast<double>(number->u);
        case Number::Kind::Signed: return static_cast<double>(number->i);
        case Number::Kind::Float: break;
    }
    return number->f;
}

Result<bool> Cursor::read_null_if_next() {
    // Anything other than 'n' is left unconsumed for the inner codec to read.
    if (peek() != 'n') return false;
    advance();
    if (auto r = read_literal("ull"); !r) return forward(r.error());
    return true;
}

// ---- arrays and objects --------------------------------------------------------

Result<void> Cursor::enter() {
    // The check comes before the bracket is consumed, so the limit is reported at the bracket.
    if (depth_ == kMaxDepth) return forward(error_at_peek("recursion limit exceeded"));
    ++depth_;
    // A fresh first_ flag per level tells next_element and next_key that no comma is due before
    // the first entry.
    first_[static_cast<std::size_t>(depth_)] = true;
    return {};
}

Result<Cursor::Opened> Cursor::open(std::string_view wanted, Accepted accepted) {
    const int c = peek();
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    const bool array = c == '[' && accepted.array;
    const bool object = c == '{' && accepted.object;
    // A bracket the caller does not accept is a type refusal, so '{' where only arrays are
    // accepted gives "invalid type: map, expected a sequence".
    if (!array && !object) return std::unexpected(invalid_type_at_next(wanted));
    if (auto r = enter(); !r) return forward(r.error());
    advance();
    return array ? Opened::Array : Opened::Object;
}

// Returns true with the cursor at the next element, or false with ']' left unconsumed for
// close_array. Elements after the first must be preceded by a comma.
Result<bool> Cursor::next_element() {
    bool& first = first_[static_cast<std::size_t>(depth_)];
    int c = peek();
    if (c == ']') return false;
    if (c == ',' && !first) {
        advance();
        c = peek();
    } else if (c == -1) {
        return std::unexpected(error_at_peek(kEofList));
    } else if (!first) {
        return std::unexpected(error_at_peek("expected `,` or `]`"));
    }
    first = false;
    // Reached after a comma, so "[1,]" is a trailing comma and "[1," is a missing value.
    if (c == ']') return std::unexpected(error_at_peek(kTrailingComma));
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    return true;
}

Result<void> Cursor::close_array() {
    switch (peek()) {
        case ']':
            advance();
            leave();
            return {};
        case ',':
            advance();
            // Reached when ArrayCodec has read N elements: a further comma means extra elements,
            // reported as trailing characters, or as a trailing comma when ']' follows at once.
            return forward(error_at_peek(peek() == ']' ? kTrailingComma : kTrailingCharacters));
        case -1: return forward(error_at_peek(kEofList));
        default: return forward(error_at_peek(kTrailingCharacters));
    }
}

// Follows next_element's rules and reads the key into `key`, leaving the cursor before the colon;
// a key that is not a string is refused even on the first entry.
Result<bool> Cursor::next_key(std::string& key) {
    bool& first = first_[static_cast<std::size_t>(depth_)];
    int c = peek();
    if (c == '}') return false;
    if (c == ',' && !first) {
        advance();
        c = peek();
    } else if (c == -1) {
        return std::unexpected(error_at_peek(kEofObject));
    } else if (!first) {
        return std::unexpected(error_at_peek("expected `,` or `}`"));
    }
    first = false;
    if (c == '"') {
        advance();
        key.clear();
        if (auto r = read_string_body(&key); !r) return forward(r.error());
        return true;
    }
    if (c == '}') return std::unexpected(error_at_peek(kTrailingComma));
    if (c == -1) return std::unexpected(error_at_peek(kEofValue));
    return std::unexpected(error_at_peek("key must be a string"));
}

Result<void> Cursor::read_colon() {
    switch (peek()) {
        case ':': advance(); return {};
        case -1: return forward(error_at_peek(kEofObject));
        default: return forward(error_at_peek("expected `:`"));
    }
}

Result<void> Cursor::close_object() {
    switch (peek()) {
        case '}':
            advance();
            leave();
            return {};
        // A comma directly before the close is named a trailing comma.
        case ',': return forward(error_at_peek(kTrailingComma));
        case -1: return forward(error_at_peek(kEofObject));
        default: return forward(error_at_peek(kTrailingCharacters));
    }
}

// ---- record-level faults -----------------------------------------------------

Error Cursor::duplicate_field(std::string_view name) {
    // Peeking moves past whitespace so the position lands at the next token.
    peek();
    return error_here("duplicate field `" + std::string(name) + "`");
}

Error Cursor::missing_field(std::string_view name) const {
    return error_here("missing field `" + std::string(name) + "`");
}

Error Cursor::invalid_length(std::size_t count, std::string_view wanted) const {
    return error_here("invalid length " + std::to_string(count) + ", expected " + std::string(wanted));
}

Result<void> Cursor::finish() {
    // After the top-level value only whitespace may remain.
    if (peek() != -1) return forward(error_at_peek(kTrailingCharacters));
    return {};
}

// ---- whole values ----------------------------------------------------------------
// Both walks recurse once per open array or object; enter() bounds that at
// kMaxDepth levels.

Result<Value> Cursor::read_value() {
    // Builds a dynamic value; containers recurse through read_array_value and read_object_value,
    // each level counted by enter.
    Value out;
    switch (peek()) {
        case -1: return std::unexpected(error_at_peek(kEofValue));
        case 'n':
            advance();
            if (auto r = read_literal("ull"); !r) return forward(r.error());
            return Value(nullptr);
        case 't':
        case 'f': {
            auto b = read_bool("a boolean");
            if (!b) return forward(b.error());
            return Value(*b);
        }
        case '"': {
            advance();
            std::string text;
            if (auto r = read_string_body(&text); !r) return forward(r.error());
            return Value(std::move(text));
        }
        case '[': {
            if (auto r = enter(); !r) return forward(r.error());
            advance();
            if (auto r = read_array_value(out); !r) return forward(r.error());
            return out;
        }
        case '{': {
            if (auto r = enter(); !r) return forward(r.error());
            advance();
            if (auto r = read_object_value(out); !r) return forward(r.error());
            return out;
        }
        default: break;
    }
    const int c = peek();
    if (c != '-' && !is_ascii_digit(c)) return std::unexpected(error_at_peek("expected value"));
    auto number = read_number(true);
    if (!number) return forward(number.error());
    switch (number->kind) {
        // Integers keep their kind as unsigned or signed so they keep full 64-bit precision.
        case Number::Kind::Unsigned: return Value(static_cast<unsigned long long>(number->u));
        case Number::Kind::Signed: return Value(static_cast<long long>(number->i));
        case Number::Kind::Float: break;
    }
    return Value(number->f);
}

Result<void> Cursor::read_array_value(Value& out) {
    Array array;
    for (;;) {
        auto more = next_element();
        if (!more) return forward(more.error());
        if (!*more) break;
        auto element = read_value();
        if (!element) return forward(element.error());
        array.push_back(std::move(*element));
    }
    // A successful close also calls leave, undoing the enter in read_value.
    if (auto r = close_array(); !r) return r;
    out = Value(std::move(array));
    return {};
}

Result<void> Cursor::read_object_value(Value& out) {
    Object object;
    std::string key;
    for (;;) {
        auto more = next_key(key);
        if (!more) return forward(more.error());
        if (!*more) break;
        if (auto r = read_colon(); !r) return r;
        auto member = read_value();
        if (!member) return forward(member.error());
        // A repeated key keeps the last value read.
        object.insert_or_assign(key, std::move(*member));
    }
    if (auto r = close_object(); !r) return r;
    out = Value(std::move(object));
    return {};
}

// Skipping follows the reading rules, except that a comma right before a
// closing bracket is reported as a missing value ("expected value") or key
// ("key must be a string"), as the common skipping readers do.
Result<void> Cursor::skip_value() {
    switch (peek()) {
        case -1: return forward(error_at_peek(kEofValue));
        case 'n': advance(); return read_literal("ull");
        case 't': advance(); return read_literal("rue");
        case 'f': advance(); return read_literal("alse");
        case '"': advance(); return read_string_body(nullptr);
        case '[':
            if (auto r = enter(); !r) return r;
            advance();
            return skip_array();
        case '{':
            if (auto r = enter(); !r) return r;
            advance();
            return skip_object();
        default: break;
    }
    const int c = peek();
    if (c != '-' && !is_ascii_digit(c)) return forward(error_at_peek("expected value"));
    if (auto r = read_number(false); !r) return forward(r.error());
    return {};
}

// The empty case is handled first, so "[1,]" reaches skip_value at ']' and reports "expected
// value".
Result<void> Cursor::skip_array() {
    switch (peek()) {
        case ']': advance(); leave(); return {};
        case -1: return forward(error_at_peek(kEofList));
        default: break;
    }
    for (;;) {
        if (auto r = skip_value(); !r) return r;
        switch (peek()) {
            case ',': advance(); continue;
            case ']': advance(); leave(); return {};
            case -1: return forward(error_at_peek(kEofList));
            default: return forward(error_at_peek("expected `,` or `]`"));
        }
    }
}

// After a comma the loop demands a key, so {"a":1,} reports "key must be a string".
Result<void> Cursor::skip_object() {
    if (peek() == '}') {
        advance();
        leave();
        return {};
    }
    for (;;) {
        switch (peek()) {
            case '"': advance(); break;
            case -1: return forward(error_at_peek(kEofObject));
            default: return forward(error_at_peek("key must be a string"));
        }
        if (auto r = read_string_body(nullptr); !r) return r;
        if (auto r = read_colon(); !r) return r;
        if (auto r = skip_value(); !r) return r;
        switch (peek()) {
            case ',': advance(); continue;
            case '}': advance(); leave(); return {};
            case -1: return forward(error_at_peek(kEofObject));
            default: return forward(error_at_peek("expected `,` or `}`"));
        }
    }
}

}  // namespace krelo::json
