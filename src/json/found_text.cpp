#include "json/found_text.h"

#include <charconv>

#include "base/unicode.h"
#include "base/float_digits.h"

namespace krelo::json {

namespace {

// Both ends are inclusive.
struct Range {
    char32_t first, last;
};

// Characters that a Rust debug string shows as \u{...}: controls, format
// characters, separators other than the space, private use, noncharacters and
// the common grapheme extenders. (The full rule also covers unassigned code
// points; these messages only need to show odd characters visibly.)
constexpr Range kEscaped[] = {
    {0x00, 0x1F},        {0x7F, 0xA0},         {0xAD, 0xAD},         {0x300, 0x36F},
    {0x483, 0x489},      {0x591, 0x5BD},       {0x600, 0x605},       {0x61C, 0x61C},
    {0x6DD, 0x6DD},      {0x70F, 0x70F},       {0x8E2, 0x8E2},       {0x1680, 0x1680},
    {0x180E, 0x180E},    {0x1AB0, 0x1AFF},     {0x1DC0, 0x1DFF},     {0x2000, 0x200F},
    {0x2028, 0x202F},    {0x205F, 0x2064},     {0x2066, 0x206F},     {0x20D0, 0x20F0},
    {0x3000, 0x3000},    {0xE000, 0xF8FF},     {0xFDD0, 0xFDEF},     {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},    {0xFEFF, 0xFEFF},     {0xFFF9, 0xFFFB},     {0xFFFE, 0xFFFF},
    {0x110BD, 0x110BD},  {0x1BCA0, 0x1BCA3},   {0xE0001, 0xE0001},   {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF},  {0xF0000, 0x10FFFF},
};

// The table is in ascending order without overlap, so the first range that starts above c ends the
// search with false.
bool shown_escaped(char32_t c) {
    if ((c & 0xFFFE) == 0xFFFE) return true;  // the last two code points of every plane
    for (const Range& r : kEscaped) {
        if (c < r.first) return false;
        if (c <= r.last) return true;
    }
    return false;
}

void append_hex(std::string& out, std::uint32_t value) {
    char buffer[16];
    // Base 16 with lowercase digits and no padding: 0x7F gives "7f". A 32-bit value needs at most
    // 8 digits, so the buffer always fits.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    (void)ec;
    out.append(buffer, end);
}

}  // namespace

std::string found_string(std::string_view utf8) {
    std::string out = "string \"";
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = decode_utf8(utf8, i);
        if (!ch.valid) {  // not expected: strings are checked when read
            // Moving on by one byte lets the decoder pick up again at the next byte.
            out += "\\u{fffd}";
            i += 1;
            continue;
        }
        switch (ch.code_point) {
            case 0: out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            default:
                if (shown_escaped(ch.code_point)) {
                    out += "\\u{";
                    append_hex(out, static_cast<std::uint32_t>(ch.code_point));
                    out.push_back('}');
                } else {
                    // A character shown as is keeps its original UTF-8 bytes.
                    out.append(utf8, i, ch.length);
                }
        }
        i += ch.length;
    }
    out.push_back('"');
    return out;
}

std::string found_integer(std::int64_t value) {
    // 24 bytes hold the 20 characters of the lowest 64-bit value with its sign.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return "integer `" + std::string(buffer, end) + "`";
}

std::string found_integer(std::uint64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return "integer `" + std::string(buffer, end) + "`";
}

std::string found_float(double value) {
    std::string digits = plain_decimal_text(value);
    // Text such as "3" for a whole value gets ".0" and becomes "3.0", while "2.5" is kept as it is
    // and NaN and infinities are written without a suffix.
    const bool finite = digits != "NaN" && digits != "inf" && digits != "-inf";
    if (finite && digits.find('.') == std::string::npos) digits += ".0";
    return "floating point `" + digits + "`";
}

std::string found_bool(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

}  // namespace krelo::json
