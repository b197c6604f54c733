#pragma once
// A plain scan of an SVG text for its `d` attributes, for editing them in
// place without reading (and rewriting) the document as XML.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// One `d` attribute found by a plain scan of the text.
// Invariant: start < end <= text size; text[start] == 'd';
// text[end - 1] == quote; value is the text strictly between the quotes, as
// written (entities not decoded).
struct PathDAttribute {
    std::size_t start = 0;
    std::size_t end = 0;
    char quote = '"';
    std::string value;
};

// Every `d` attribute of the text in text order, found without parsing XML:
// a "d" not preceded by an ASCII letter, digit or colon (a prefixed "u:d"
// is another namespace's attribute), optional blanks, "=",
// optional blanks, a quote, and the next same quote. Never fails.
std::vector<PathDAttribute> find_path_d_attributes(std::string_view text);

}  // namespace krelo::svg
