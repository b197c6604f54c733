// Reading style sheets: items, declarations, simple selectors, id selectors.

#include "optimizer/style_sheet.h"

#include <array>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/element_utils.h"

namespace krelo::optimizer {
namespace {

bool is_quote(char c) { return c == '"' || c == '\''; }

using svg::skip_css_comment;
using svg::skip_css_string;
using svg::starts_css_comment;

// Skips a string or comment starting at `at`; returns `at` itself when
// neither starts there.
std::size_t skip_opaque(std::string_view text, std::size_t at) {
    if (is_quote(text[at])) return skip_css_string(text, at);
    if (starts_css_comment(text, at)) return skip_css_comment(text, at);
    return at;
}

using svg::is_css_blank;

// Skips blanks, comments and the "<!--" / "-->" markers a sheet may carry
// between its items.
std::size_t skip_between_items(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        if (is_css_blank(text[at])) {
            ++at;
        } else if (starts_css_comment(text, at)) {
            at = skip_css_comment(text, at);
        } else if (text.substr(at, 4) == "<!--") {
            at += 4;
        } else if (text.substr(at, 3) == "-->") {
            at += 3;
        } else {
            break;
        }
    }
    return at;
}

// The offset just after the "}" closing the block whose "{" is at `open`,
// nested blocks, strings and comments skipped; the text's end when it never
// closes. `body_end` receives the offset of that "}" (or the end).
std::size_t find_block_end(std::string_view text, std::size_t open, std::size_t& body_end) {
    std::size_t depth = 1;
    std::size_t i = open + 1;
    while (i < text.size()) {
        if (std::size_t after = skip_opaque(text, i); after != i) {
            i = after;
            continue;
        }
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            body_end = i;
            return i + 1;
        }
        ++i;
    }
    body_end = text.size();
    return text.size();
}

// Reads one item whose first byte is at `start`; returns the offset after it.
std::size_t read_item(std::string_view text, std::size_t start, std::vector<SheetItem>& items) {
    const bool at_rule = text[start] == '@';
    std::size_t depth = 0;  // parentheses and brackets
    std::size_t i = start;
    while (i < text.size()) {
        if (std::size_t after = skip_opaque(text, i); after != i) {
            i = after;
            continue;
        }
        const char c = text[i];
        if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && c == '{') {
            std::size_t body_end = 0;
            const std::size_t end = find_block_end(text, i, body_end);
            items.push_back(SheetItem{at_rule, trim_white_space(text.substr(start, i - start)),
                                      text.substr(i + 1, body_end - i - 1), start, end});
            return end;
        } else if (depth == 0 && c == ';' && at_rule) {
            items.push_back(SheetItem{true, trim_white_space(text.substr(start, i - start)), std::nullopt, start, i + 1});
            return i + 1;
        }
        ++i;
    }
    // No block and no ";": a statement at-rule ends with the text; a rule
    // without a block is no rule.
    if (at_rule) items.push_back(SheetItem{true, trim_white_space(text.substr(start)), std::nullopt, start, text.size()});
    return text.size();
}

bool is_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool is_name_char(unsigned char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-'; }

// The length of the CSS identifier (no escapes) at the start of `text`; 0
// when none starts there.
std::size_t identifier_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    if (i >= text.size()) return 0;
    const auto first = static_cast<unsigned char>(text[i]);
    if (!is_name_start(first) && !(i == 1 && first == '-')) return 0;
    ++i;
    while (i < text.size() && is_name_char(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// Reads the name of a "#name" token starting at `at` (after "#"): name bytes
// and escapes. Returns the offset after it; `name` receives it unescaped.
std::size_t read_hash_name(std::string_view text, std::size_t at, std::string& name) {
    std::size_t i = at;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
            i = svg::decode_css_escape(text, i + 1, name);
        } else if (is_name_char(c)) {
            name += static_cast<char>(c);
            ++i;
        } else {
            break;
        }
    }
    return i;
}

// Walks a selector list outside strings, comments, nested blocks and
// attribute brackets ("[...]"). `visit(i)` is called at each such position
// and returns where the walk goes on, beyond `i`: the end of what it read.
template <class Visit>
void scan_outside_attribute_brackets(std::string_view prelude, Visit visit) {
    std::size_t i = 0;
    std::size_t brackets = 0;
    while (i < prelude.size()) {
        if (std::size_t after = skip_opaque(prelude, i); after != i) {
            i = after;
            continue;
        }
        const char c = prelude[i];
        if (c == '[') {
            ++brackets;
            ++i;
        } else if (c == ']' && brackets > 0) {
            --brackets;
            ++i;
        } else if (brackets == 0) {
            i = visit(i);
        } else {
            ++i;
        }
    }
}

// Appends the id selectors of one selector list at `base` in the sheet.
void find_ids_in_prelude(std::string_view prelude, std::size_t base, std::vector<IdSelector>& out,
                         std::string_view sheet) {
    scan_outside_attribute_brackets(prelude, [&](std::size_t i) {
        if (prelude[i] != '#') return i + 1;
        std::string name;
        const std::size_t end = read_hash_name(prelude, i + 1, name);
        if (end > i + 1) {
            out.push_back(IdSelector{base + i + 1, sheet.substr(base + i + 1, end - i - 1), std::move(name)});
        }
        return end;
    });
}

void find_ids_in_sheet(std::string_view sheet, std::size_t base, std::string_view text, std::vector<IdSelector>& out,
                       std::size_t depth) {
    if (depth > kMaxSheetNesting) {
        find_ids_in_prelude(text, base, out, sheet);
        return;
    }
    for (const SheetItem& item : read_style_sheet(text)) {
        const std::size_t prelude_at = static_cast<std::size_t>(item.prelude.data() - text.data());
        if (!item.at_rule) {
            find_ids_in_prelude(item.prelude, base + prelude_at, out, sheet);
        } else if (item.body && at_rule_holds_rules(item.prelude)) {
            const std::size_t body_at = static_cast<std::size_t>(item.body->data() - text.data());
            find_ids_in_sheet(sheet, base + body_at, *item.body, out, depth + 1);
        }
    }
}

}  // namespace

std::vector<SheetItem> read_style_sheet(std::string_view text) {
    std::vector<SheetItem> items;
    std::size_t at = skip_between_items(text, 0);
    while (at < text.size()) {
        if (text[at] == '}' || text[at] == ';') {
            at = skip_between_items(text, at + 1);  // stray: skipped, as CSS recovers
            continue;
        }
        at = skip_between_items(text, read_item(text, at, items));
    }
    return items;
}

bool at_rule_holds_rules(std::string_view prelude) {
    if (prelude.empty() || prelude[0] != '@') return false;
    const std::string_view name = prelude.substr(1, identifier_length(prelude.substr(1)));
    static constexpr std::array<std::string_view, 6> kGrouping = {"media", "supports", "layer",
                                                                  "document", "container", "scope"};
    for (std::string_view grouping : kGrouping) {
        if (equals_ignoring_ascii_case(name, grouping)) return true;
    }
    return false;
}

std::vector<std::string_view> split_css_list(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::string_view piece : svg::split_css_outside_nesting(text, separator)) {
        piece = trim_white_space(piece);
        if (!piece.empty()) pieces.push_back(piece);
    }
    return pieces;
}

std::optional<SimpleSelector> read_simple_selector(std::string_view text) {
    text = trim_white_space(text);
    if (text.empty()) return std::nullopt;
    SimpleSelector selector;
    std::size_t at = 0;
    if (text[0] == '*') {
        selector.type = text.substr(0, 1);
        at = 1;
    } else if (std::size_t length = identifier_length(text); length > 0) {
        selector.type = text.substr(0, length);
        selector.specificity += 1;
        at = length;
    }
    if (at < text.size() && (text[at] == '.' || text[at] == '#')) {
        const std::size_t length = identifier_length(text.substr(at + 1));
        if (length == 0) return std::nullopt;
        const std::string_view name = text.substr(at + 1, length);
        if (text[at] == '.') {
            selector.class_name = name;
            selector.specificity += 1000;
        } else {
            selector.id = name;
            selector.specificity += 1000000;
        }
        at += 1 + length;
    }
    if (at != text.size() || at == 0) return std::nullopt;
    return selector;
}

std::vector<std::string_view> type_names_in_selectors(std::string_view prelude) {
    std::vector<std::string_view> names;
    scan_outside_attribute_brackets(prelude, [&](std::size_t i) {
        if (!is_name_start(static_cast<unsigned char>(prelude[i]))) return i + 1;
        std::size_t end = i;
        while (end < prelude.size() && is_name_char(static_cast<unsigned char>(prelude[end]))) ++end;
        const char before = i > 0 ? prelude[i - 1] : ' ';
        if (before != '.' && before != '#' && before != ':' && before != '-' && before != '\\') {
            names.push_back(prelude.substr(i, end - i));
        }
        return end;
    });
    return names;
}

std::vector<IdSelector> find_id_selectors(std::string_view text) {
    std::vector<IdSelector> out;
    find_ids_in_sheet(text, 0, text, out, 0);
    return out;
}

}  // namespace krelo::optimizer
