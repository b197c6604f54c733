/*
 * Decides Unicode White_Space membership and UTF-8 validity, and converts between bytes and scalar
 * values. decode_utf8 is the one validating decoder. The blank-option test and the whole-text
 * check both walk the text with it, advancing by each sequence's length, and the first bad
 * sequence ends the walk with false. append_utf8 goes the other way, from a scalar value to its
 * bytes.
 */
#include "base/unicode.h"

namespace krelo {

bool is_unicode_white_space(char32_t c) {
    // Below U+0021 only space and the tab-to-carriage-return run qualify; the early return before
    // 0x85 keeps all other ASCII code points out of the switch.
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    if (c <= 0x3000) {
        switch (c) {
            case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
            case 0x202F: case 0x205F: case 0x3000:
                return true;
            default:
                return c >= 0x2000 && c <= 0x200A;
        }
    }
    return false;
}

bool is_blank_option_text(std::string_view utf8) {
    // Empty text never enters the loop, so it counts as blank.
    for (std::size_t i = 0; i < utf8.size();) {
        Utf8Char ch = decode_utf8(utf8, i);
        if (!ch.valid || !is_unicode_white_space(ch.code_point)) return false;
        i += ch.length;
    }
    return true;
}

Utf8Char decode_utf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return Utf8Char{lead, 1, true};

    std::size_t length;
    char32_t value;
    char32_t smallest;  // below this the form is overlong
    // 0xC0 and 0xC1 are left out as leads because they could only start overlong two-byte forms;
    // 0x80 to 0xBF and 0xF5 and above fall to the invalid branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return Utf8Char{};
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is invalid instead of being read past the end.
    if (text.size() - at < length) return Utf8Char{};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(at + k);
        if ((next & 0xC0) != 0x80) return Utf8Char{};
        value = (value << 6) | (next & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, below 0x800, so it is refused as overlong; ED A0 80 gives
    // 0xD800, a surrogate, also refused.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return Utf8Char{};
    return Utf8Char{value, length, true};
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII bytes skip the decoder; decoding them would give the same answer.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        Utf8Char ch = decode_utf8(text, i);
        if (!ch.valid) return false;
        i += ch.length;
    }
    return true;
}

void append_utf8(std::string& out, char32_t c) {
    // The form is chosen by the size of the value: U+00A0 is below 0x800 and becomes C2 A0.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace krelo
