#pragma once
// The URLs of a picture set (the srcset and imagesrcset attributes of HTML)
// read the way an HTML reader reads them, for the sanitizing features.
//
// HTML has no quoting in a picture set: a candidate's URL runs from the
// first character that is neither white space nor a comma to the next
// white space, and its descriptors ("2x", "100w") follow it up to a comma
// outside parentheses. So in "a'.png 2x,http://host/b.png 1x" the quote
// opens nothing, and the second candidate is http://host/b.png.

#include <string_view>
#include <vector>

namespace krelo::svg {

// The URL of every candidate of `value`, in order, as views into `value`,
// by HTML's rules for parsing a srcset attribute: white space and commas
// between candidates are skipped; a URL runs to the next ASCII white space,
// without the commas that end it; the descriptors after it run to the next
// comma outside parentheses (an unclosed parenthesis runs to the end). A
// candidate is listed whatever its descriptors are (a browser drops one
// whose descriptors are malformed, but judging it costs nothing).
std::vector<std::string_view> srcset_urls(std::string_view value);

}  // namespace krelo::svg
