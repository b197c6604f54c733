#include "svg/css_declarations.h"

#include <algorithm>
#include <unordered_map>

#include "base/ascii.h"
#include "svg/element_utils.h"

namespace krelo::svg {
namespace {

// Below this many declarations a style text is deduplicated by scanning the
// map; above it by hashing, which keeps long texts linear.
constexpr std::size_t kScanLimit = 16;

}  // namespace

std::size_t skip_css_string(std::string_view text, std::size_t at) {
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return text.size();
}

std::size_t skip_css_comment(std::string_view text, std::size_t at) {
    const std::size_t close = text.find("*/", at + 2);
    return close == std::string_view::npos ? text.size() : close + 2;
}

std::string strip_css_comments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"' || text[i] == '\'') {
            const std::size_t end = skip_css_string(text, i);
            out.append(text.substr(i, end - i));
            i = end;
        } else if (starts_css_comment(text, i)) {
            i = skip_css_comment(text, i);
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool ends_with_important(std::string_view value) {
    if (value.size() < 10) return false;
    if (!equals_ignoring_ascii_case(value.substr(value.size() - 9), "important")) return false;
    std::string_view rest = value.substr(0, value.size() - 9);
    while (!rest.empty() && is_css_blank(rest.back())) rest.remove_suffix(1);
    return !rest.empty() && rest.back() == '!';
}

std::vector<std::string_view> split_css_outside_nesting(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t piece_start = 0;
    std::size_t depth = 0;  // open parentheses and brackets
    char quote = 0;         // the open quote, 0 outside strings
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\') {
            ++at;  // the escaped character never opens, closes or splits
        } else if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (depth > 0) --depth;
        } else if (c == separator && depth == 0) {
            pieces.push_back(text.substr(piece_start, at - piece_start));
            piece_start = at + 1;
        }
    }
    pieces.push_back(text.substr(std::min(piece_start, text.size())));
    return pieces;
}

std::vector<Declaration> read_css_declarations(std::string_view block) {
    std::vector<Declaration> declarations;
    for_each_css_declaration(block, [&declarations](std::string_view name, std::string_view value) {
        declarations.push_back(Declaration{std::string(name), std::string(value), ends_with_important(value)});
    });
    return declarations;
}

StyleMap parse_style_declarations(std::optional<std::string_view> style_text) {
    StyleMap styles;
    if (!style_text) return styles;
    std::vector<Declaration> declarations = read_css_declarations(*style_text);
    if (declarations.size() <= kScanLimit) {
        for (Declaration& declaration : declarations) styles.set(declaration.name, std::move(declaration.value));
        return styles;
    }
    // The last declaration of each name, in the order the names first appear.
    std::unordered_map<std::string_view, std::size_t> slot_of;  // name -> index into `last`
    std::vector<std::size_t> last;
    slot_of.reserve(declarations.size());
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const auto [it, added] = slot_of.try_emplace(declarations[i].name, last.size());
        if (added) {
            last.push_back(i);
        } else {
            last[it->second] = i;
        }
    }
    slot_of.clear();  // its keys view the names moved below
    styles.reserve(last.size());
    for (std::size_t i : last) styles.append_unchecked(std::move(declarations[i].name), std::move(declarations[i].value));
    return styles;
}

std::string write_css_declarations(std::vector<DeclarationText> declarations) {
    std::sort(declarations.begin(), declarations.end(),
              [](const DeclarationText& a, const DeclarationText& b) { return a.name < b.name; });
    std::size_t size = 0;
    for (const DeclarationText& declaration : declarations) size += declaration.name.size() + declaration.value.size() + 2;
    std::string out;
    out.reserve(size);
    for (const DeclarationText& declaration : declarations) {
        if (&declaration != declarations.data()) out += ';';
        out += declaration.name;
        out += ':';
        out += declaration.value;
    }
    return out;
}

std::string style_map_to_text(const StyleMap& styles) {
    std::vector<DeclarationText> declarations;
    declarations.reserve(styles.size());
    for (const StringMapEntry& entry : styles) declarations.push_back(DeclarationText{entry.name, entry.value});
    return write_css_declarations(std::move(declarations));
}

}  // namespace krelo::svg
