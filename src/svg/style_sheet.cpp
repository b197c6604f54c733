// Reading style sheets into items. See style_sheet.h.

#include "svg/style_sheet.h"

#include <array>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/css_declarations.h"
#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

// True for the tokens a sheet may carry between its items.
bool is_between_items(CssTokenKind kind) {
    return kind == CssTokenKind::Whitespace || kind == CssTokenKind::Comment || kind == CssTokenKind::Cdo ||
           kind == CssTokenKind::Cdc;
}

// Reads the item whose first token is `first`; the tokenizer stands after
// it and is left after the item.
void read_item(std::string_view text, const CssToken& first, CssTokenizer& tokenizer, std::vector<SheetItem>& items) {
    const bool at_rule = first.kind == CssTokenKind::AtKeyword;
    const std::size_t start = first.start;
    CssBlockStack blocks;  // blocks open in the prelude
    bool stray = false;    // a "}" or ";" outside the prelude's blocks
    CssToken token = first;
    do {
        if (blocks.empty() && token.kind == CssTokenKind::OpenBrace) {
            const std::size_t body_start = token.end;
            std::size_t body_end = text.size();
            std::size_t end = text.size();
            CssBlockStack inner;
            inner.see(token.kind);
            while (tokenizer.next(token)) {
                inner.see(token.kind);
                if (inner.empty()) {
                    body_end = token.start;
                    end = token.end;
                    break;
                }
            }
            items.push_back(SheetItem{at_rule, trim_white_space(text.substr(start, body_start - 1 - start)),
                                      text.substr(body_start, body_end - body_start), start, end, stray});
            return;
        }
        if (at_rule && blocks.empty() && token.kind == CssTokenKind::Semicolon) {
            items.push_back(SheetItem{true, trim_white_space(text.substr(start, token.start - start)), std::nullopt,
                                      start, token.end});
            return;
        }
        if (!at_rule && blocks.empty() &&
            (token.kind == CssTokenKind::CloseBrace || token.kind == CssTokenKind::Semicolon)) {
            stray = true;
        }
        blocks.see(token.kind);
    } while (tokenizer.next(token));
    // No block and no ";": a statement at-rule ends with the text; a rule
    // without a block is no rule.
    if (at_rule) items.push_back(SheetItem{true, trim_white_space(text.substr(start)), std::nullopt, start, text.size()});
}

}  // namespace

std::vector<SheetItem> read_style_sheet(std::string_view text) {
    std::vector<SheetItem> items;
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        if (is_between_items(token.kind)) continue;
        // Anything else, a stray "}" or ";" included, begins an item: such a
        // token is part of the prelude of the rule it begins, as CSS reads
        // the top level of a sheet.
        read_item(text, token, tokenizer, items);
    }
    return items;
}

bool at_rule_holds_rules(std::string_view prelude) {
    CssTokenizer tokenizer(prelude);
    CssToken first;
    if (!tokenizer.next(first) || first.kind != CssTokenKind::AtKeyword) return false;
    const std::string_view name = first.value;  // escapes decoded, as a browser reads it
    static constexpr std::array<std::string_view, 6> kGrouping = {"media", "supports", "layer",
                                                                  "document", "container", "scope"};
    for (std::string_view grouping : kGrouping) {
        if (equals_ignoring_ascii_case(name, grouping)) return true;
    }
    return false;
}

std::vector<std::string_view> split_css_list(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::string_view piece : split_css_at_top_level(text, separator)) {
        piece = trim_white_space(piece);
        if (!piece.empty()) pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace krelo::svg
