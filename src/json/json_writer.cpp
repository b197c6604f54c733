/*
 * Turns dynamic values into JSON text. A Writer visits the stored alternative of each value and
 * appends to one growing string, recursing into arrays and objects with a level that sets the
 * pretty indent. write_compact and write_pretty differ only in the pretty flag. Floats go through
 * append_float and strings and keys through append_string.
 */
#include "json/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

#include "base/float_digits.h"

namespace krelo::json {

namespace {

// Place range, as powers of ten of the first significant digit, in which a
// float is written in plain notation.
constexpr int kPlainLowest = -5;
constexpr int kPlainHighest = 15;

template <class Int>
void append_integer(std::string& out, Int value) {
    // Twenty-four bytes exceed the 20 of the longest 64-bit text, "-9223372036854775808", so the
    // conversion fits and its error code is not read.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

void append_float(std::string& out, double value) {
    // Infinities and NaN have no JSON form and are written as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const ShortestDigits d = shortest_digits(value);
    const std::string& digits = d.digits;
    const int n = static_cast<int>(digits.size());
    if (d.negative) out.push_back('-');
    // Exponent form writes the first digit, the rest after a point if any, then a signed exponent:
    // digits "15" at exponent -7 give "1.5e-7".
    if (d.exponent < kPlainLowest || d.exponent > kPlainHighest) {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(d.exponent < 0 ? '-' : '+');
        append_integer(out, d.exponent < 0 ? -d.exponent : d.exponent);
    } else if (d.exponent < 0) {
        // Here the exponent is -1 to -5: digits "12" at exponent -4 give "0." plus three zeros
        // plus "12", that is "0.00012".
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += digits;
    } else if (d.exponent + 1 >= n) {
        // All digits stand before the point: zeros pad up to the units place and ".0" keeps it a
        // float, so "3" at exponent 2 gives "300.0".
        out += digits;
        out.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
        out += ".0";
    } else {
        // The point falls after exponent + 1 of the digits: "125" at exponent 1 gives "12.5".
        out.append(digits, 0, static_cast<std::size_t>(d.exponent + 1));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(d.exponent + 1));
    }
}

// Writes values in the compact or the pretty form. `level` is the nesting
// level of the value being written; the pretty form indents each member by
// two spaces per level. Recursion follows the value's own nesting, which the
// reader bounds and engine code builds shallow.
class Writer {
  public:
    explicit Writer(bool pretty) : pretty_(pretty) {}

    void write(const Value& value, int level) {
        // std::visit picks the write_alternative overload for the stored type, so a new Storage
        // alternative needs an overload here to compile.
        std::visit([&](const auto& v) { write_alternative(v, level); }, value.storage());
    }

    std::string take() { return std::move(out_); }

  private:
    void write_alternative(std::nullptr_t, int) { out_ += "null"; }
    void write_alternative(bool b, int) { out_ += b ? "true" : "false"; }
    void write_alternative(std::int64_t i, int) { append_integer(out_, i); }
    void write_alternative(std::uint64_t u, int) { append_integer(out_, u); }
    void write_alternative(double d, int) { append_float(out_, d); }
    void write_alternative(const std::string& s, int) { append_string(out_, s); }

    void write_alternative(const Array& array, int level) {
        if (array.empty()) {
            out_ += "[]";
            return;
        }
        out_.push_back('[');
        bool first = true;
        for (const Value& element : array) {
            // Members sit one level deeper than their brackets: in the pretty form [1] at level 0
            // becomes "[\n  1\n]".
            separate(first, level + 1);
            write(element, level + 1);
        }
        close(level, ']');
    }

    void write_alternative(const Object& object, int level) {
        if (object.empty()) {
            out_ += "{}";
            return;
        }
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, member] : object) {
            separate(first, level + 1);
            append_string(out_, key);
            out_ += pretty_ ? ": " : ":";
            write(member, level + 1);
        }
        close(level, '}');
    }

    // Before a member: the comma after the previous one, and in the pretty
    // form a line break and the indent of `level`.
    void separate(bool& first, int level) {
        if (!first) out_.push_back(',');
        first = false;
        newline(level);
    }

    void close(int level, char bracket) {
        newline(level);
        out_.push_back(bracket);
    }

    void newline(int level) {
        if (!pretty_) return;
        out_.push_back('\n');
        out_.append(static_cast<std::size_t>(level) * 2, ' ');
    }

    bool pretty_;
    std::string out_;
};

}  // namespace

std::string write_compact(const Value& value) {
    Writer writer(false);
    writer.write(value, 0);
    return writer.take();
}

std::string write_pretty(const Value& value) {
    Writer writer(true);
    writer.write(value, 0);
    return writer.take();
}

void append_number(std::string& out, double value) { append_float(out, value); }

std::string number_text(double value) {
    std::string out;
    append_float(out, value);
    return out;
}

void append_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x20 upward other than the quote and backslash, UTF-8 bytes included, are
        // copied unchanged in runs; a byte needing an escape first flushes the run before it.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
        }
    }
    // Copies the run after the last escaped byte, or the whole text when nothing needed escaping.
    out.append(text, run, text.size() - run);
    out.push_back('"');
}

}  // namespace krelo::json
