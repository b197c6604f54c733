#pragma once
// Trimming white space from the ends of option texts (profile pieces, number
// list pieces). White space is the Unicode White_Space property: tab, line
// feed, vertical tab, form feed, carriage return, space, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000, read
// from UTF-8. Bytes that are not well-formed UTF-8 are never white space.

#include <cstddef>
#include <string_view>

namespace krelo {

namespace white_space_detail {

inline bool is_white_space_code(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Length in bytes of a white-space character starting at text[i], or 0.
inline std::size_t white_space_at(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return is_white_space_code(b0) ? 1 : 0;
    if (b0 == 0xC2 && i + 1 < text.size()) {
        const unsigned char b1 = byte(i + 1);
        return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
    }
    if ((b0 == 0xE1 || b0 == 0xE2 || b0 == 0xE3) && i + 2 < text.size()) {
        const unsigned char b1 = byte(i + 1);
        const unsigned char b2 = byte(i + 2);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
        const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
        return is_white_space_code(c) ? 3 : 0;
    }
    return 0;
}

// Length in bytes of a white-space character ending just before text[end], or 0.
inline std::size_t white_space_before(std::string_view text, std::size_t end) {
    if (end >= 1 && white_space_at(text, end - 1) == 1) return 1;
    if (end >= 2 && white_space_at(text, end - 2) == 2) return 2;
    if (end >= 3 && white_space_at(text, end - 3) == 3) return 3;
    return 0;
}

}  // namespace white_space_detail

// `text` without white space at either end.
inline std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = white_space_detail::white_space_at(text, begin);
        if (n == 0) break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t n = white_space_detail::white_space_before(text, end);
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

}  // namespace krelo
