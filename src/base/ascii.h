#pragma once
// ASCII-only case folding. Option words ("inf", "nan"), URL schemes and tag
// names are matched without regard to ASCII case; other bytes, UTF-8 ones
// included, compare as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace krelo {

inline bool is_ascii_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of a hexadecimal digit (is_ascii_hex_digit(c) must hold).
inline int ascii_hex_value(char c) {
    return c <= '9' ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
}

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

// True when `a` and `b` are equal with the ASCII letters of both compared
// without regard to case (for names written in mixed case, "animateMotion").
inline bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// The position of the first occurrence, at or after `from`, of
// `lower_needle` (given in lower case) in `text` with the ASCII letters of
// `text` compared without regard to case; npos when there is none. Positions
// are those of `text` itself. Linear in the text for the short markers this
// serves ("<!doctype", "url(").
//
// Most markers hold a byte that has no other case ("!" in "<!doctype", "("
// in "url("): the search jumps from one of those to the next with memchr
// and compares the rest around it, rather than folding every byte of the
// text. It takes the last such byte, since markup is full of the "<" that
// markers begin with.
inline std::size_t find_ignore_ascii_case(std::string_view text, std::string_view lower_needle,
                                          std::size_t from = 0) {
    if (lower_needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (lower_needle.size() > text.size()) return std::string_view::npos;
    const std::size_t last = text.size() - lower_needle.size();
    std::size_t anchor = lower_needle.size();  // the last needle byte that is no letter, if any
    while (anchor > 0 && lower_needle[anchor - 1] >= 'a' && lower_needle[anchor - 1] <= 'z') --anchor;
    if (anchor-- > 0) {
        for (std::size_t at = from; at <= last;) {
            const std::size_t hit = text.find(lower_needle[anchor], at + anchor);
            if (hit == std::string_view::npos || hit - anchor > last) return std::string_view::npos;
            at = hit - anchor;
            if (equals_ignoring_ascii_case(text.substr(at, lower_needle.size()), lower_needle)) return at;
            ++at;
        }
        return std::string_view::npos;
    }
    for (std::size_t at = from; at <= last; ++at) {
        if (ascii_lower(text[at]) != lower_needle[0]) continue;
        if (equals_ignoring_ascii_case(text.substr(at, lower_needle.size()), lower_needle)) return at;
    }
    return std::string_view::npos;
}

}  // namespace krelo
