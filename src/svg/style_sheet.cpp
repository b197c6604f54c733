// Reading style sheets into items. See style_sheet.h.

#include "svg/style_sheet.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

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

// Reads the block that `open` (a "{" just read) begins, up to its "}";
// the tokenizer is left after it. A block the text never closes runs to the
// end. Gives the block's text and the offset after its "}".
std::pair<std::string_view, std::size_t> read_braced_block(std::string_view text, const CssToken& open,
                                                           CssTokenizer& tokenizer) {
    CssBlockStack blocks;
    blocks.see(open.kind);
    CssToken token;
    while (tokenizer.next(token)) {
        blocks.see(token.kind);
        if (blocks.empty()) return {text.substr(open.end, token.start - open.end), token.end};
    }
    return {text.substr(open.end), text.size()};
}

SheetItem block_item(std::string_view text, bool at_rule, std::size_t start, const CssToken& open,
                     CssTokenizer& tokenizer, bool stray = false) {
    const auto [body, end] = read_braced_block(text, open, tokenizer);
    return SheetItem{at_rule, trim_white_space(text.substr(start, open.start - start)), body, start, end, stray};
}

SheetItem statement_item(std::string_view text, std::size_t start, std::size_t prelude_end, std::size_t end) {
    return SheetItem{true, trim_white_space(text.substr(start, prelude_end - start)), std::nullopt, start, end};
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
            items.push_back(block_item(text, at_rule, start, token, tokenizer, stray));
            return;
        }
        if (at_rule && blocks.empty() && token.kind == CssTokenKind::Semicolon) {
            items.push_back(statement_item(text, start, token.start, token.end));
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
    if (at_rule) items.push_back(statement_item(text, start, text.size(), text.size()));
}

// ---- blocks of style rules ------------------------------------------------------

bool is_blank(CssTokenKind kind) { return kind == CssTokenKind::Whitespace || kind == CssTokenKind::Comment; }

// Reads the rest of a declaration whose name `first` (an identifier) the
// tokenizer has just read: blanks, ":", then the value up to the ";" or "}"
// outside its blocks, or the end. False when that is no declaration: no ":"
// after the name, or, unless the name is a custom property's, a value that
// holds a "{...}" block beside any other token (stopping there, so that
// reading it again as a rule costs no more). `end` receives the offset
// where the value ends.
bool read_declaration(std::string_view text, const CssToken& first, CssTokenizer& tokenizer, std::size_t& end) {
    const bool custom = first.value.starts_with("--");
    CssToken token;
    do {
        if (!tokenizer.next(token)) return false;
    } while (is_blank(token.kind));
    if (token.kind != CssTokenKind::Colon) return false;
    CssBlockStack blocks;
    bool braces = false;  // a "{...}" block at the value's top level
    bool other = false;   // any other token there
    while (tokenizer.next(token)) {
        if (blocks.empty() && !is_blank(token.kind)) {
            if (token.kind == CssTokenKind::Semicolon || token.kind == CssTokenKind::CloseBrace) {
                end = token.start;
                return true;
            }
            (token.kind == CssTokenKind::OpenBrace ? braces : other) = true;
            if (braces && other && !custom) return false;
        }
        blocks.see(token.kind);
    }
    end = text.size();
    return true;
}

// Reads a rule nested in a block, from its first token `first`: the prelude
// runs to its "{...}" block. None when a ";" or "}" outside the prelude's
// blocks, or the end, comes first: CSS drops what it read.
std::optional<SheetItem> read_nested_rule(std::string_view text, const CssToken& first, CssTokenizer& tokenizer) {
    CssBlockStack blocks;
    CssToken token = first;
    do {
        if (blocks.empty()) {
            if (token.kind == CssTokenKind::OpenBrace) return block_item(text, false, first.start, token, tokenizer);
            if (token.kind == CssTokenKind::Semicolon || token.kind == CssTokenKind::CloseBrace) return std::nullopt;
        }
        blocks.see(token.kind);
    } while (tokenizer.next(token));
    return std::nullopt;
}

// Reads an at-rule nested in a block, from its at-keyword `first`: its
// prelude runs to its "{...}" block, or to a ";" or "}" (consumed: the
// block's end was cut off before the reader) or the end, which make it a
// statement.
SheetItem read_nested_at_rule(std::string_view text, const CssToken& first, CssTokenizer& tokenizer) {
    CssBlockStack blocks;
    CssToken token = first;
    do {
        if (blocks.empty()) {
            if (token.kind == CssTokenKind::OpenBrace) return block_item(text, true, first.start, token, tokenizer);
            if (token.kind == CssTokenKind::Semicolon || token.kind == CssTokenKind::CloseBrace) {
                return statement_item(text, first.start, token.start, token.end);
            }
        }
        blocks.see(token.kind);
    } while (tokenizer.next(token));
    return statement_item(text, first.start, text.size(), text.size());
}

// ---- walking the rules ------------------------------------------------------------

// The declarations of a block that nests rules, joined by ";" in `storage`.
std::string_view joined_declarations(const std::vector<std::string_view>& declarations, std::string& storage) {
    for (std::string_view declaration : declarations) {
        if (!storage.empty()) storage += ';';
        storage += declaration;
    }
    return storage;
}

// Visits the rule `item`, read at `depth`, then what its block nests.
// `in_style_rule`: an enclosing block is a style rule's; `selects`: a style
// rule here selects elements.
void visit_item(const SheetItem& item, std::size_t depth, bool in_style_rule, bool selects,
                const std::function<void(const SheetRule&)>& visit) {
    SheetRule rule;
    rule.prelude = item.prelude;
    rule.at_rule = item.at_rule;
    rule.selects_elements = selects && !item.at_rule;
    rule.nested = in_style_rule;
    rule.stray = item.stray;
    rule.depth = depth;
    if (!item.body) {
        visit(rule);
        return;
    }
    if (depth >= kMaxSheetNesting) {
        visit(rule);
        SheetRule unread;
        unread.unread = true;
        unread.prelude = unread.declarations = *item.body;
        unread.selects_elements = selects;
        unread.nested = in_style_rule || !item.at_rule;
        unread.depth = depth + 1;
        visit(unread);
        return;
    }
    const BlockContents contents = read_block_contents(*item.body);
    std::string storage;
    rule.declarations = contents.rules.empty() ? *item.body : joined_declarations(contents.declarations, storage);
    visit(rule);
    const bool inner_selects = item.at_rule ? selects && at_rule_holds_rules(item.prelude) : selects;
    for (const SheetItem& inner : contents.rules) {
        visit_item(inner, depth + 1, in_style_rule || !item.at_rule, inner_selects, visit);
    }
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
    static constexpr std::array<std::string_view, 7> kGrouping = {"media",     "supports", "layer",         "document",
                                                                  "container", "scope",    "starting-style"};
    for (std::string_view grouping : kGrouping) {
        if (equals_ignoring_ascii_case(name, grouping)) return true;
    }
    return false;
}

bool is_import_rule(std::string_view prelude) {
    CssTokenizer tokenizer(prelude);
    CssToken first;
    return tokenizer.next(first) && first.kind == CssTokenKind::AtKeyword &&
           equals_ignoring_ascii_case(first.value, "import");
}

BlockContents read_block_contents(std::string_view block) {
    BlockContents contents;
    CssTokenizer tokenizer(block);
    CssToken token;
    while (tokenizer.next(token)) {
        if (is_blank(token.kind) || token.kind == CssTokenKind::Semicolon || token.kind == CssTokenKind::CloseBrace) {
            continue;
        }
        if (token.kind == CssTokenKind::AtKeyword) {
            contents.rules.push_back(read_nested_at_rule(block, token, tokenizer));
            continue;
        }
        const std::size_t mark = token.start;
        if (token.kind == CssTokenKind::Ident) {
            CssTokenizer attempt = tokenizer;
            std::size_t end = block.size();
            if (read_declaration(block, token, attempt, end)) {
                contents.declarations.push_back(trim_white_space(block.substr(mark, end - mark)));
                tokenizer = std::move(attempt);
                continue;
            }
        }
        // No declaration: the same tokens read again as a rule.
        tokenizer = CssTokenizer(block, mark);
        tokenizer.next(token);
        if (std::optional<SheetItem> rule = read_nested_rule(block, token, tokenizer)) {
            contents.rules.push_back(*rule);
        }
    }
    return contents;
}

void for_each_sheet_rule(std::string_view sheet, const std::function<void(const SheetRule&)>& visit) {
    for (const SheetItem& item : read_style_sheet(sheet)) visit_item(item, 0, false, true, visit);
}

bool sheet_may_match_empty(std::string_view sheet) {
    // Such a sheet names the pseudo-class, escapes it or imports another.
    if (find_ignore_ascii_case(sheet, "empty") == std::string_view::npos &&
        sheet.find_first_of("\\@") == std::string_view::npos) {
        return false;
    }
    bool found = false;
    for_each_sheet_rule(sheet, [&found](const SheetRule& rule) {
        if (found) return;
        if (rule.unread || (rule.at_rule && is_import_rule(rule.prelude))) {
            found = true;
            return;
        }
        if (!rule.selects_elements) return;
        CssTokenizer tokenizer(rule.prelude);
        CssToken token;
        bool after_colon = false;
        while (tokenizer.next(token) && !found) {
            found = after_colon && token.kind == CssTokenKind::Ident && equals_ignoring_ascii_case(token.value, "empty");
            after_colon = token.kind == CssTokenKind::Colon;
        }
    });
    return found;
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
