#pragma once
// Small Unicode helpers: the White_Space property, the blank-option-text test
// and UTF-8 encoding and decoding.

#include <cstddef>
#include <string>
#include <string_view>

namespace krelo {

// True for exactly the code points with the Unicode White_Space property:
// U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_unicode_white_space(char32_t c);

// True when `utf8` is empty or made only of White_Space characters. Text that
// is not valid UTF-8 is never blank.
bool is_blank_option_text(std::string_view utf8);

// One decoded UTF-8 sequence. Invariant: when `valid`, `length` is 1 to 4 and
// `code_point` is a Unicode scalar value (no surrogate, at most U+10FFFF);
// when not valid, `length` is 1 (the offending byte) and `code_point` is 0.
struct Utf8Char {
    char32_t code_point = 0;
    std::size_t length = 1;
    bool valid = false;
};

// Decodes the sequence starting at byte `at` of `text`, which must be inside
// the text. Overlong forms, surrogates, values above U+10FFFF and truncated
// sequences are invalid.
Utf8Char decode_utf8(std::string_view text, std::size_t at);

// True when the whole text is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace krelo
