// Reading style sheets: simple selectors, type names, id selectors.

#include "optimizer/selector_matching.h"

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/css_tokenizer.h"
#include "svg/style_sheet.h"

namespace krelo::optimizer {
namespace {

// Skips a string or comment starting at `at`; returns `at` itself when
// neither starts there.
std::size_t skip_opaque(std::string_view text, std::size_t at) { return svg::skip_css_string_or_comment(text, at); }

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
    if (depth > svg::kMaxSheetNesting) {
        find_ids_in_prelude(text, base, out, sheet);
        return;
    }
    for (const svg::SheetItem& item : svg::read_style_sheet(text)) {
        const std::size_t prelude_at = static_cast<std::size_t>(item.prelude.data() - text.data());
        if (!item.at_rule) {
            find_ids_in_prelude(item.prelude, base + prelude_at, out, sheet);
        } else if (item.body && svg::at_rule_holds_rules(item.prelude)) {
            const std::size_t body_at = static_cast<std::size_t>(item.body->data() - text.data());
            find_ids_in_sheet(sheet, base + body_at, *item.body, out, depth + 1);
        }
    }
}

}  // namespace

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
