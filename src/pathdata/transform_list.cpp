// The reader of SVG transform lists and of plain number lists.

#include "pathdata/transform_list.h"

#include <cmath>
#include <string>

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

// The matrix of one transform function, or its arity message.
Result<AffineMatrix> function_matrix(std::string_view name, const std::vector<double>& v) {
    if (name == "matrix") {
        if (v.size() != 6) return fail("matrix() transform requires 6 values");
        return AffineMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (name == "translate") {
        if (v.empty()) return fail("translate() transform requires at least 1 value");
        return translation(v[0], v.size() > 1 ? v[1] : 0.0);
    }
    if (name == "scale") {
        if (v.empty()) return fail("scale() transform requires at least 1 value");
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

}  // namespace

Result<AffineMatrix> parse_transform_attribute(std::string_view text) {
    AffineMatrix current;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (true) {
        while (pos < n && is_list_separator(text[pos])) ++pos;
        if (pos >= n) return current;
        const std::size_t name_start = pos;
        while (pos < n && is_ascii_letter(text[pos])) ++pos;
        if (pos == name_start) return current;  // anything else ends the list quietly
        const std::string_view name = text.substr(name_start, pos - name_start);
        while (pos < n && is_blank(text[pos])) ++pos;
        if (pos >= n || text[pos] != '(') {
            return fail("Unsupported transform: " + std::string(name));
        }
        ++pos;
        const std::size_t close = text.find(')', pos);
        const std::size_t args_end = close == std::string_view::npos ? n : close;
        const std::vector<double> values = parse_number_list(text.substr(pos, args_end - pos));
        auto matrix = function_matrix(name, values);
        if (!matrix) return std::unexpected(matrix.error());
        current = multiply(current, *matrix);
        pos = close == std::string_view::npos ? n : close + 1;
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
