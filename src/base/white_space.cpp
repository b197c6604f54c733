/*
 * Measures one White_Space character forward or backward at a byte offset, and builds trimming and
 * splitting on that step. Each trim repeats the step until it returns 0, and the full trim removes
 * the leading space first, then the trailing.
 */
#include "base/white_space.h"

#include "base/unicode.h"

namespace krelo {

std::size_t white_space_length_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    unsigned char c = static_cast<unsigned char>(text[at]);
    // ASCII is judged without decoding; only bytes from 0x80 up go through decode_utf8.
    if (c < 0x80) return (c == ' ' || (c >= 0x09 && c <= 0x0D)) ? 1 : 0;
    Utf8Char decoded = decode_utf8(text, at);
    return decoded.valid && is_unicode_white_space(decoded.code_point) ? decoded.length : 0;
}

std::size_t white_space_length_before(std::string_view text, std::size_t end) {
    if (end == 0 || end > text.size()) return 0;
    // A UTF-8 sequence is at most four bytes: look for its lead byte.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // The candidate counts only when it ends exactly at end: for NO-BREAK SPACE (C2 A0) with end
    // 2, the walk back stops at 0, the length is 2, and 0 + 2 equals 2.
    std::size_t length = white_space_length_at(text, start);
    return start + length == end ? length : 0;
}

std::string_view trim_leading_white_space(std::string_view text) {
    std::size_t at = 0;
    while (std::size_t length = white_space_length_at(text, at)) at += length;
    return text.substr(at);
}

std::string_view trim_trailing_white_space(std::string_view text) {
    std::size_t end = text.size();
    while (std::size_t length = white_space_length_before(text, end)) end -= length;
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
    return trim_trailing_white_space(trim_leading_white_space(text));
}

std::vector<std::string_view> split_trimmed_pieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    // The <= lets a text ending in the separator give a last, empty piece, which is then dropped.
    // The loop ends once begin passes the size after the final piece.
    while (begin <= text.size()) {
        std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = trim_white_space(text.substr(begin, end - begin));
        if (!piece.empty()) pieces.push_back(piece);
        begin = end + 1;
    }
    return pieces;
}

}  // namespace krelo
