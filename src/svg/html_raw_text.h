#pragma once
// Raw text that a page reads as an XML reader does.
//
// A page reads the content of a raw-text element it reads as HTML (a style
// sheet below foreignObject, html_reading.h) as written, references and
// all, while an XML reader decodes the references that the writer puts for
// "<" and "&", and for the ">" of "]]>". The two read the same text only
// when it holds none of these.

#include <optional>
#include <string>
#include <string_view>

namespace krelo::svg {

// True when `text` holds no "<", no "&" and no "]]>".
bool reads_alike_as_raw_text(std::string_view text);

// `css` with every "<" and "&", and the ">" of each "]]>", written as a CSS
// escape ("\3c ", "\26 ", "\3e "), so that it reads_alike_as_raw_text and a
// CSS reader reads the same tokens in it: an escape stands for its
// character inside a string, a url(...) and a name, and a comment's content
// counts for nothing. None when such a character stands where no escape
// means it: a "<" or "&" delimiter (a nesting selector, "<!--"), or a ">"
// delimiter right after "]]".
std::optional<std::string> css_as_raw_text(std::string_view css);

}  // namespace krelo::svg
