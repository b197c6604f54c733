#pragma once
// What a data URL carries, for the unsafe-value test of the sanitizing
// features (element_utils.h, is_unsafe_url_value).
//
// A data URL that a browser reads as a style sheet or a document loads what
// its content names, so its content is judged like the value that holds it.
// A URL is not cut out of its value exactly: a data URL runs from "data:"
// to the next "data:" or the end of the text being judged, so it takes
// with it whatever follows it (quotes, ")", the rest of a sheet). That
// judges more than the browser reads, never less; a data URL that begins
// inside another one's text is judged on its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// The most bytes of content judged in one data URL; a longer one that needs
// judging is taken for unsafe.
inline constexpr std::size_t kMaxJudgedDataUrlBytes = std::size_t{1} << 20;

// One data URL found in a text.
//
// Invariants: `decoded` is the content (percent-decoded, then, for a Base64
// one, Base64-decoded as a browser's forgiving decoder does, up to the
// first character outside its alphabet); `too_long` is set, and `decoded`
// left empty, when the content has more than kMaxJudgedDataUrlBytes bytes.
struct DataUrlContent {
    std::string decoded;
    bool too_long = false;
};

// `text` with every "%" and two hex digits decoded (a "%" without them
// stays as it is), up to `max_bytes` bytes of the result.
std::string percent_decoded(std::string_view text, std::size_t max_bytes);

// The bytes of Base64 `text`, up to `max_bytes` of them, read up to its
// first character that is neither in the alphabet nor CSS white space
// (padding included). A browser's decoder fails on such a character, so
// the data a browser decodes, if it decodes any, is a prefix of `text`
// without one: its bytes are a prefix of these.
std::string base64_decoded_prefix(std::string_view text, std::size_t max_bytes);

// The content of every data URL in `reading` (a reading of url_reading.h,
// ASCII letters in "data:" in any case) that a browser may read as a style
// sheet or a document: its media type is text/css, image/svg+xml,
// text/html, application/xhtml+xml, text/xml or application/xml, or,
// whatever its type, it stands right after "@import" (blanks, quotes and
// "url(" between them). Pictures, fonts and the like are left out: a
// browser loads nothing they name.
std::vector<DataUrlContent> data_urls_read_as_documents(std::string_view reading);

}  // namespace krelo::svg
