#pragma once
// How a browser reads a value that may hold a URL, for the unsafe-value tests
// of the sanitizing features.
//
// A value is read two ways, and a test that must miss nothing judges both:
//   - as written, the way a URL attribute (href, src) hands it to the URL
//     reader;
//   - as CSS, the way a style sheet, a style attribute or a presentation
//     attribute (fill="url(...)") hands it over, cut into tokens by the CSS
//     tokenizer (css_tokenizer.h): escapes decoded ("\9 " is a tab, "\\" a
//     backslash, "\2f" a slash, "\68" an "h") and comments dropped where
//     they stand between tokens. A "/*" inside a string or an unquoted
//     "url(...)" opens no comment, so it hides nothing that follows.
// Each reading then gets the URL reader's own rules: tabs and line breaks
// are dropped wherever they stand, and blanks, control characters and
// quotes around the value are trimmed; a URL inside the CSS reading is
// trimmed of the C0 controls and spaces before it too ("url('\1 http:...')"
// loads from "http:"). ASCII letter case is kept (a data
// URL's Base64 needs it): the tests compare without regard to it.
//
// For the web's schemes the URL reader takes a backslash for a slash, so
// "\\host/x", "/\host/x" and "\/host/x" all name "//host/x": the external
// tests below read every backslash as a slash.

#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// How strictly is_unsafe_url_value and is_unsafe_image_source judge:
// `remove_external_refs` makes external resources unsafe too,
// `allow_data_images` lets image data URLs pass. The defaults are the
// validator's and the sanitizer's defaults.
struct UrlSafetyFlags {
    bool remove_external_refs = false;
    bool allow_data_images = true;
};

// True when a URL-like attribute or style value is unsafe. The value is
// judged in both of the readings above (as written, and as CSS with escapes
// decoded and comments between tokens dropped; tabs and line breaks dropped,
// ends trimmed of blanks, controls and quotes), and it is unsafe when either
// reading, compared without regard to ASCII case, contains "javascript:",
// "vbscript:" or "expression("; or is a "data:" value other than an allowed
// image ("data:image/...", but never "data:image/svg...", which runs as a
// document where a link, frame or use element loads it); or holds a data
// URL that a browser reads as a style sheet or a document
// (data_url_content.h: cut where its CSS token ends, decoded in the text
// encoding the browser picks) whose content is unsafe by these same rules,
// data URLs inside it judged in turn up to four levels down (a deeper one,
// one longer than kMaxJudgedDataUrlBytes, or one in a text encoding not
// decoded, is unsafe); or, with
// `remove_external_refs`, names an external resource ("http:", "https:",
// "//", a backslash read as a slash) or loads one by "url(", "@import" or a
// quoted string, blanks and quotes between them allowed: so every URL of
// the CSS reading is judged, in url() and cross-fade(url()) as in the
// strings of url(""), image(), image-set(), -webkit-image-set() and @import.
bool is_unsafe_url_value(std::string_view value, UrlSafetyFlags flags);

// The same test for the source of a picture (an image or feImage element's
// href): a browser shows what it loads only as a picture, which runs no
// script, so with `allow_data_images` every data URL that holds a picture
// is safe, "data:image/svg+xml" included, and so is one without a media
// type or with "application/octet-stream" whose data is a PNG, JPEG, GIF or
// WebP image. Everything else is judged as by is_unsafe_url_value.
bool is_unsafe_image_source(std::string_view value, UrlSafetyFlags flags);

// The readings of `value`: as written, then as CSS; only the first when the
// two are the same (a value without backslash or comment).
std::vector<std::string> url_readings(std::string_view value);

// True when a reading starts with `lower_word` (given in lower case), ASCII
// letters compared without regard to case.
bool reading_starts_with(std::string_view reading, std::string_view lower_word);

// True when a reading holds `lower_word` (given in lower case) anywhere.
bool reading_contains(std::string_view reading, std::string_view lower_word);

// True when a reading names an external resource: it starts with "http:",
// "https:" or "//" (backslashes read as slashes).
bool names_external_url(std::string_view reading);

// True when a reading loads an external resource the way CSS does: right
// after "url(", after "@import", or as a quoted string (image-set("..."),
// @import '...'), with quotes, spaces and C0 controls between them skipped
// (the URL reader trims the last two from a URL's ends).
bool loads_external_url(std::string_view reading);

// True when `value` calls a CSS function or rule that loads what it names,
// in either reading of url_readings (an escaped "\\75rl(" is "url("):
// "url(", "src(", "image(", "image-set(" and "cross-fade(" (the prefixed
// forms included), or "@import", which loads a plain string as well; names
// in any ASCII case.
bool calls_css_loader(std::string_view value);

// True when a reading is a data URL that a browser can only show as a
// picture: its media type begins with "image/", or it has no media type or
// "application/octet-stream" and its data (Base64 or percent-encoded)
// begins with the signature of a PNG, JPEG, GIF or WebP image.
bool is_picture_data_url(std::string_view reading);

}  // namespace krelo::svg
