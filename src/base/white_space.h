#pragma once
// Unicode White_Space in UTF-8 text: trimming and run lengths.
//
// Documents, style texts and option texts are trimmed by the Unicode
// White_Space property (not only ASCII blanks), so NO-BREAK SPACE or
// IDEOGRAPHIC SPACE at the ends count as whitespace. Bytes that do not decode
// as UTF-8 never count.

#include <cstddef>
#include <string_view>
#include <vector>

namespace krelo {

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
