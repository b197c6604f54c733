#pragma once
// The one written form of the URLs of a CSS text, for the sanitize run: a
// URL written with CSS escapes or next to comments is read one way by a
// browser and may be read another way by a reader that decodes CSS
// differently (or not at all), so the run writes each such URL as the
// browser reads it, and its checks judge that text.

#include <string>
#include <string_view>

namespace krelo::svg {

// `css` with each of its URLs in one form, when the text holds a "\" or a
// "/*"; otherwise `css` as it is, byte for byte. The URLs are those of an
// unquoted url(...), of url("...") and src("...") (blanks and comments
// allowed around the string), of a string right after "@import", and of
// the strings directly inside image-set(), -webkit-image-set(), image()
// and cross-fade(). Each whose source holds an escape or a comment, or
// whose value the URL reader would change (controls, tabs, line breaks,
// spaces at its ends), is written url("..."), src("...") or "...": its
// decoded value as the URL reader takes it (tabs and line breaks dropped,
// C0 controls and spaces trimmed from its ends), with '"' and '\' escaped
// by a backslash and every other control character percent-encoded (which
// the URL reader does to it anyway); the others stay as written. An
// escaped "@import" is written plainly. What no browser reads as such a URL (a string cut by a line
// break, a bad url(...), url("a" b)) is left as written.
//
// The result reads back the same: canonical_css_urls of it is itself.
std::string canonical_css_urls(std::string_view css);

}  // namespace krelo::svg
