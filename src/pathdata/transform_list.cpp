// The reader of SVG transform lists and of plain number lists.

#include "pathdata/transform_list.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/decimal.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/path_tokenizer.h"

namespace krelo::pathdata {
namespace {

bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

AffineMatrix rotation_matrix(double degrees) {
    const double theta = degrees * kDegreesToRadians;
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    return AffineMatrix{cs, sn, -sn, cs, 0.0, 0.0};
}

bool is_transform_name(std::string_view name) {
    return name == "matrix" || name == "translate" || name == "scale" || name == "rotate" || name == "skewX" ||
           name == "skewY";
}

// The matrix of one transform function, or its arity message.
Result<AffineMatrix> function_matrix(std::string_view name, const std::vector<double>& v) {
    if (name == "matrix") {
        if (v.size() != 6) return fail("matrix() transform requires 6 values");
        return AffineMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (name == "translate") {
        if (v.empty() || v.size() > 2) return fail("translate() transform requires 1 or 2 values");
        return translation(v[0], v.size() > 1 ? v[1] : 0.0);
    }
    if (name == "scale") {
        if (v.empty() || v.size() > 2) return fail("scale() transform requires 1 or 2 values");
        return scaling(v[0], v.size() > 1 ? v[1] : v[0]);
    }
    if (name == "rotate") {
        if (v.size() == 1) return rotation_matrix(v[0]);
        if (v.size() == 3) {
            return multiply(multiply(translation(v[1], v[2]), rotation_matrix(v[0])),
                            translation(-v[1], -v[2]));
        }
        return fail("rotate() transform requires 1 or 3 values");
    }
    if (name == "skewX") {
        if (v.size() != 1) return fail("skewX() transform requires 1 value");
        return AffineMatrix{1.0, 0.0, std::tan(v[0] * kDegreesToRadians), 1.0, 0.0, 0.0};
    }
    if (name == "skewY") {
        if (v.size() != 1) return fail("skewY() transform requires 1 value");
        return AffineMatrix{1.0, std::tan(v[0] * kDegreesToRadians), 0.0, 1.0, 0.0, 0.0};
    }
    return fail("Unsupported transform: " + std::string(name));
}

// A position in a transform list, and the one message of every fault of
// its grammar that is not a function's name or arity.
struct ListCursor {
    std::string_view text;
    std::size_t pos = 0;

    bool at_end() const { return pos >= text.size(); }
    char peek() const { return text[pos]; }
    void advance() { ++pos; }
    void skip_blanks() {
        while (!at_end() && is_blank(peek())) ++pos;
    }
    Error unexpected() const {
        if (at_end()) return Error{"Invalid transform list: unexpected end"};
        // Only a printable ASCII character is quoted, so that the message
        // stays valid UTF-8 whatever the text holds.
        const char c = peek();
        std::string message = "Invalid transform list: unexpected ";
        if (c > ' ' && c < 0x7f) {
            message += {'\'', c, '\''};
        } else {
            message += "character";
        }
        message += " at offset ";
        message += std::to_string(pos);
        return Error{std::move(message)};
    }
};

// One number of an argument list: an optional sign, digits with an optional
// point and at least one digit after it, an optional exponent with at least
// one digit. Renderers keep transforms in single precision and refuse a list
// holding a number beyond its range, so such a number is refused here too.
std::optional<double> read_list_number(ListCursor& cursor) {
    const std::size_t start = cursor.pos;
    const std::string_view text = cursor.text;
    std::size_t pos = start;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t integer_start = pos;
    while (pos < text.size() && is_ascii_digit(text[pos])) ++pos;
    bool digits = pos > integer_start;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fraction_start = ++pos;
        while (pos < text.size() && is_ascii_digit(text[pos])) ++pos;
        if (pos == fraction_start) return std::nullopt;  // "1." is no number here
        digits = true;
    }
    if (!digits) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t exponent_start = pos;
        while (pos < text.size() && is_ascii_digit(text[pos])) ++pos;
        if (pos == exponent_start) return std::nullopt;
    }
    const auto value = read_decimal(text.substr(start, pos - start));
    if (!value || !(std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return std::nullopt;
    }
    cursor.pos = pos;
    return value;
}

// The numbers between "(" and ")", separated by blanks or by one comma with
// blanks around it; the cursor ends past the ")".
Result<std::vector<double>> read_arguments(ListCursor& cursor) {
    std::vector<double> values;
    cursor.skip_blanks();
    while (!cursor.at_end() && cursor.peek() != ')') {
        const auto value = read_list_number(cursor);
        if (!value) return std::unexpected(cursor.unexpected());
        values.push_back(*value);
        cursor.skip_blanks();
        if (!cursor.at_end() && cursor.peek() == ',') {
            cursor.advance();
            cursor.skip_blanks();
            if (cursor.at_end() || cursor.peek() == ')' || cursor.peek() == ',') return std::unexpected(cursor.unexpected());
        }
    }
    if (cursor.at_end() || cursor.peek() != ')') return std::unexpected(cursor.unexpected());
    cursor.advance();
    return values;
}

// One function: its name, blanks, "(", its arguments, ")".
Result<AffineMatrix> read_function(ListCursor& cursor) {
    const std::size_t name_start = cursor.pos;
    while (!cursor.at_end() && is_ascii_letter(cursor.peek())) cursor.advance();
    if (cursor.pos == name_start) return std::unexpected(cursor.unexpected());
    const std::string_view name = cursor.text.substr(name_start, cursor.pos - name_start);
    cursor.skip_blanks();
    if (cursor.at_end() || cursor.peek() != '(') return fail("Unsupported transform: " + std::string(name));
    // An unknown name says so, whatever its arguments.
    if (!is_transform_name(name)) return fail("Unsupported transform: " + std::string(name));
    cursor.advance();
    auto values = read_arguments(cursor);
    if (!values) return std::unexpected(values.error());
    return function_matrix(name, *values);
}

}  // namespace

Result<AffineMatrix> parse_transform_attribute(std::string_view text) {
    ListCursor cursor{text};
    AffineMatrix current;
    cursor.skip_blanks();
    if (cursor.at_end()) return current;
    while (true) {
        auto matrix = read_function(cursor);
        if (!matrix) return std::unexpected(matrix.error());
        current = multiply(current, *matrix);
        cursor.skip_blanks();
        if (cursor.at_end()) return current;
        // A comma between two functions, never after the last one.
        if (cursor.peek() == ',') {
            cursor.advance();
            cursor.skip_blanks();
            if (cursor.at_end()) return std::unexpected(cursor.unexpected());
        }
    }
}

std::vector<double> parse_number_tokens(std::span<const std::string_view> tokens) {
    std::vector<double> values;
    values.reserve(tokens.size());
    for (const std::string_view token : tokens) {
        if (is_command_letter(token)) continue;
        if (const auto value = read_decimal(token)) values.push_back(*value);
    }
    return values;
}

std::vector<double> parse_number_list(std::string_view text) {
    return parse_number_tokens(tokenize_path_text(text));
}

}  // namespace krelo::pathdata
