#pragma once
// White space in UTF-8 text, in its three senses:
//
// - Unicode White_Space: documents and option texts are trimmed by it (not
//   only ASCII blanks), so NO-BREAK SPACE or IDEOGRAPHIC SPACE at the ends
//   count as whitespace. Bytes that do not decode as UTF-8 never count.
// - XML white space (space, tab, carriage return, line feed): what makes
//   character data blank to an XML reader. Wherever text is judged empty
//   (a text element's content, what sits between tags), only these count:
//   a NO-BREAK SPACE is a character a renderer draws and CSS never collapses.
// - ASCII white space (space, tab, line feed, form feed, carriage return,
//   HTML's and CSS's): wherever a value is split or collapsed into tokens
//   (class lists, CSS values, attribute clean-up), only these count, as
//   renderers split at them alone ("a\u00A0b" is one class).

#include <cstddef>
#include <string_view>
#include <vector>

namespace krelo {

// XML's white space characters.
constexpr bool is_xml_white_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// True when `text` holds nothing but XML white space (or nothing at all).
constexpr bool is_xml_blank(std::string_view text) {
    for (char c : text) {
        if (!is_xml_white_space(c)) return false;
    }
    return true;
}

// ASCII white space as HTML and CSS read it.
constexpr bool is_ascii_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// `text` without ASCII white space at either end.
constexpr std::string_view trim_ascii_white_space(std::string_view text) {
    while (!text.empty() && is_ascii_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_white_space(text.back())) text.remove_suffix(1);
    return text;
}

// The byte length of the White_Space character starting at byte `at` of
// `text`, or 0 when there is none there (also when `at` is at the end).
std::size_t white_space_length_at(std::string_view text, std::size_t at);

// The byte length of the White_Space character ending right before byte
// `end` of `text`, or 0 when there is none.
std::size_t white_space_length_before(std::string_view text, std::size_t end);

// True when the text starts with / ends with a White_Space character.
inline bool starts_with_white_space(std::string_view text) { return white_space_length_at(text, 0) > 0; }
inline bool ends_with_white_space(std::string_view text) { return white_space_length_before(text, text.size()) > 0; }

// `text` without White_Space at the start, at the end, or at both ends.
std::string_view trim_leading_white_space(std::string_view text);
std::string_view trim_trailing_white_space(std::string_view text);
std::string_view trim_white_space(std::string_view text);

// The pieces of `text` between `separator` characters, each trimmed of
// White_Space, empty pieces left out ("a, ,b," gives "a" and "b").
std::vector<std::string_view> split_trimmed_pieces(std::string_view text, char separator);

}  // namespace krelo
