// Reading style sheets: simple selectors, type names, id selectors.

#include "optimizer/selector_matching.h"

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/css_tokenizer.h"
#include "svg/element_utils.h"
#include "svg/style_sheet.h"
#include "svg/tree_walker.h"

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

// Calls `visit(token, before)` for each token of a selector list that
// stands outside "[...]" (attribute tests), comments skipped, with the token
// before it: kind Whitespace at the start or after blanks. `before.value`
// is empty.
template <class Visit>
void for_each_selector_token(std::string_view prelude, Visit visit) {
    svg::CssTokenizer tokenizer(prelude);
    svg::CssToken token;
    svg::CssToken before;
    before.kind = svg::CssTokenKind::Whitespace;
    std::size_t brackets = 0;
    while (tokenizer.next(token)) {
        if (token.kind == svg::CssTokenKind::Comment) continue;
        if (token.kind == svg::CssTokenKind::OpenBracket) {
            ++brackets;
        } else if (token.kind == svg::CssTokenKind::CloseBracket && brackets > 0) {
            --brackets;
        } else if (brackets == 0) {
            visit(token, before);
        }
        before = token;
        before.value = {};  // it may view the tokenizer's buffer
    }
}

// True for a pseudo-class's name (an identifier or function right after a
// single ":"), not a pseudo-element's ("::first-line").
bool is_pseudo_class_name(std::string_view prelude, const svg::CssToken& token, const svg::CssToken& before) {
    return (token.kind == svg::CssTokenKind::Ident || token.kind == svg::CssTokenKind::Function) &&
           before.kind == svg::CssTokenKind::Colon && (before.start == 0 || prelude[before.start - 1] != ':');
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

std::vector<std::string> type_names_in_selectors(std::string_view prelude) {
    std::vector<std::string> names;
    for_each_selector_token(prelude, [&](const svg::CssToken& token, const svg::CssToken& before) {
        if (token.kind != svg::CssTokenKind::Ident) return;
        if (before.kind == svg::CssTokenKind::Colon) return;  // a pseudo-class
        if (before.kind == svg::CssTokenKind::Delim && prelude[before.start] == '.') return;  // a class
        names.push_back(ascii_lower(token.value));
    });
    return names;
}

std::vector<std::string> attribute_names_in_selectors(std::string_view prelude) {
    std::vector<std::string> names;
    if (prelude.find('[') == std::string_view::npos) return names;
    svg::CssTokenizer tokenizer(prelude);
    svg::CssToken token;
    // Inside "[...]": the identifiers met before anything else, and whether
    // a "|" joined them (a namespace prefix, "ns|name", "*|name", "|name").
    enum class State : unsigned char { Outside, Start, AfterIdent, AfterBar } state = State::Outside;
    std::string ident;
    while (tokenizer.next(token)) {
        if (token.kind == svg::CssTokenKind::OpenBracket) {
            state = State::Start;
            ident.clear();
            continue;
        }
        if (state == State::Outside) continue;
        const bool blank = token.kind == svg::CssTokenKind::Whitespace || token.kind == svg::CssTokenKind::Comment;
        const bool bar = token.kind == svg::CssTokenKind::Delim && prelude[token.start] == '|';
        const bool star = token.kind == svg::CssTokenKind::Delim && prelude[token.start] == '*';
        switch (state) {
            case State::Start:
                if (blank) break;
                if (token.kind == svg::CssTokenKind::Ident) {
                    ident = ascii_lower(token.value);
                    state = State::AfterIdent;
                } else if (bar || star) {
                    state = bar ? State::AfterBar : State::AfterIdent;  // "*" waits for its "|"
                } else {
                    state = State::Outside;
                }
                break;
            case State::AfterIdent:
                // "ns|name": the name follows; "name|=value" tests the name.
                if (bar) {
                    if (!ident.empty()) names.push_back(ident);
                    ident.clear();
                    state = State::AfterBar;
                } else {
                    if (!ident.empty()) names.push_back(ident);
                    state = State::Outside;
                }
                break;
            case State::AfterBar:
                if (token.kind == svg::CssTokenKind::Ident) names.push_back(ascii_lower(token.value));
                state = State::Outside;
                break;
            case State::Outside: break;
        }
    }
    if (state == State::AfterIdent && !ident.empty()) names.push_back(ident);
    return names;
}

void add_selector_traits(std::string_view prelude, SelectorTraits& traits) {
    for_each_selector_token(prelude, [&](const svg::CssToken& token, const svg::CssToken& before) {
        if (token.kind == svg::CssTokenKind::Delim) {
            const char c = prelude[token.start];
            if (c == '+' || c == '~') traits.sees_element_order = true;
            if (c == '>' || c == '*') traits.sees_nesting = true;
            return;
        }
        if (!is_pseudo_class_name(prelude, token, before)) return;
        const std::string name = ascii_lower(token.value);
        if (name.starts_with("nth-") || name.starts_with("first-") || name.starts_with("last-") ||
            name.starts_with("only-") || name == "empty" || name == "has") {
            traits.sees_element_order = true;
        }
        if (name == "not") traits.sees_nesting = true;
    });
}

bool sheet_sees_element_order(std::string_view sheet) {
    // Every such selector holds a "+", "~" or ":" token, which no escape writes.
    if (sheet.find_first_of("+~:") == std::string_view::npos) return false;
    SelectorTraits traits;
    svg::for_each_sheet_rule(sheet, [&traits](const svg::SheetRule& rule) {
        if (rule.unread) {
            traits.sees_element_order = true;
        } else if (rule.selects_elements) {
            add_selector_traits(rule.prelude, traits);
        }
    });
    return traits.sees_element_order;
}

std::vector<IdSelector> find_id_selectors(std::string_view text) {
    std::vector<IdSelector> out;
    svg::for_each_sheet_rule(text, [&](const svg::SheetRule& rule) {
        if (!rule.selects_elements && !rule.unread) return;
        // The prelude, or an unread block's whole text, views the sheet.
        find_ids_in_prelude(rule.prelude, static_cast<std::size_t>(rule.prelude.data() - text.data()), out, text);
    });
    return out;
}

}  // namespace krelo::optimizer
