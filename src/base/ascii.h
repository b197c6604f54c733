#pragma once
// ASCII-only case folding. Option words ("inf", "nan"), URL schemes and tag
// names are matched without regard to ASCII case; other bytes, UTF-8 ones
// included, compare as they are.

#include <string>
#include <string_view>

namespace krelo {

inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with its ASCII letters lower-cased.
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// True when `text` equals `lower_word` (given in lower case) with ASCII
// letters of `text` compared without regard to case.
inline bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii_lower(text[i]) != lower_word[i]) return false;
    }
    return true;
}

}  // namespace krelo
