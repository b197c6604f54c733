#include "base/xml_text.h"

#include "base/unicode.h"

namespace krelo {
namespace {

bool is_xml_char(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
}

}  // namespace

bool is_xml_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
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
