// Trimming White_Space from both ends of a text.

#include "pathdata/white_space_trim.h"

#include "base/unicode.h"

namespace krelo {

std::string_view trim_white_space(std::string_view text) {
    // One forward walk: the kept part runs from the first character that is
    // not white space to the end of the last such character.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decode_utf8(text, at);
        if (!c.valid || !is_unicode_white_space(c.code_point)) {
            if (begin == text.size()) begin = at;
            end = at + c.length;
        }
        at += c.length;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace krelo
