#pragma once
// The path command's editing steps, shared with other commands: raw path data
// editing, rewriting the `d` attributes of an SVG text, and the scan that
// finds those attributes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace krelo::cli {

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
// a "d" not preceded by an ASCII letter or digit, optional blanks, "=",
// optional blanks, a quote, and the next same quote. Never fails.
std::vector<PathDAttribute> find_path_d_attributes(std::string_view text);

// How path data is edited: the operations in order, then the writer settings.
struct PathEditSettings {
    std::vector<std::string> operations;  // operation texts, applied in order
    std::uint64_t decimals = 4;           // at most 65535
    bool minify = false;
};

// Trims the text (Unicode white space), parses it, applies the operations in
// order and writes it. Fails with the parser's or the first failing
// operation's message, unchanged.
Result<std::string> edit_raw_path_data(std::string_view path_data, const PathEditSettings& settings);

// Rewrites the selected `d` attributes of an SVG text with
// edit_raw_path_data, keeping every other byte as it was. `selector` is "all"
// or a comma-separated list of attribute indexes. Without operations nothing
// is rewritten, but the selector is still checked.
Result<std::string> edit_svg_path_attributes(std::string_view svg_text, std::string_view selector,
                                             const PathEditSettings& settings);

}  // namespace krelo::cli
