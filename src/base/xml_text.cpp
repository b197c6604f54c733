/*
 * Checks texts against XML 1.0's character rules and NCName rules, decoding UTF-8 one scalar value
 * at a time. xml_text_fault turns a failed is_xml_text check into the refusal message. The name
 * test applies the start-character rule to the first character and the name-character rule to the
 * rest.
 */
#include "base/xml_text.h"

#include "base/unicode.h"

namespace krelo {
namespace {

bool is_xml_char(char32_t c) {
    // Below U+0020 only tab, line feed and carriage return pass; U+FFFE and U+FFFF fall outside
    // both middle ranges. Surrogates never get here, since decode_utf8 refuses them.
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
}

// XML 1.0's NameStartChar, ":" left out.
bool is_ncname_start(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// XML 1.0's NameChar, ":" left out.
bool is_ncname_char(char32_t c) {
    return is_ncname_start(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

bool is_xml_ncname(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char ch = decode_utf8(text, i);
        // Only the character at byte 0 takes the start rule, so "1a" is refused while "a1" passes.
        if (!ch.valid || !(i == 0 ? is_ncname_start(ch.code_point) : is_ncname_char(ch.code_point))) return false;
        i += ch.length;
    }
    return true;
}

bool is_xml_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // Printable ASCII is accepted without decoding; control bytes and multi-byte sequences go
        // through the decoder and the character test.
        if (byte >= 0x20 && byte < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char ch = decode_utf8(text, i);
        if (!ch.valid || !is_xml_char(ch.code_point)) return false;
        i += ch.length;
    }
    return true;
}

std::optional<std::string> xml_text_fault(std::string_view subject, std::string_view value) {
    if (is_xml_text(value)) return std::nullopt;
    return std::string(subject) + " holds a character that XML cannot hold";
}

}  // namespace krelo
