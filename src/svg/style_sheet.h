#pragma once
// Style sheets as every reader in the system cuts them: the text of a
// `style` element cut into rules and at-rules, read through the CSS
// tokenizer (css_tokenizer.h), so that a "}" or ";" inside a string, a
// comment, an unquoted url(...) or a nested block never cuts an item short.
// Offsets are byte offsets into the text given; views point into it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace krelo::svg {

// One top-level item of a sheet: a rule ("selectors { declarations }") or an
// at-rule ("@name prelude { ... }" or "@name prelude;").
// Invariant: start <= end <= text size; `prelude` and `body` lie inside
// [start, end); `prelude` is trimmed and may hold comments.
struct SheetItem {
    bool at_rule = false;
    std::string_view prelude;
    // The text between the braces; none for a statement at-rule ("@import ...;").
    // A block the text never closes runs to the end of the text.
    std::optional<std::string_view> body;
    std::size_t start = 0;  // offset of the prelude's first byte
    std::size_t end = 0;    // offset just after the closing "}" or ";"
    // A rule whose prelude holds a "}" or ";" outside its blocks: invalid,
    // so a browser drops it whole, whatever its selectors.
    bool stray = false;
};

// The top-level items of `text`, in order, as CSS reads the top level of a
// sheet: a rule's prelude runs to its "{", so a stray "}" or ";" is part of
// the prelude of the rule that follows ("} .a{...}" has the prelude
// "} .a"), which no selector reader accepts, as a browser drops the rule;
// an at-rule's prelude runs to its "{" or ";". Never fails: unbalanced text
// is closed at the end; comments and the "<!--" / "-->" markers between
// items are skipped.
std::vector<SheetItem> read_style_sheet(std::string_view text);

// How deep readers go into blocks nested in blocks ("@media{@supports{...}}",
// "svg{g{rect{...}}}"). Each level reads its block again, so the bound keeps
// a hostile sheet from costing depth times its length; what lies deeper is
// judged conservatively by each reader (see there).
inline constexpr std::size_t kMaxSheetNesting = 32;

// True for an at-rule whose block holds rules ("@media", "@supports",
// "@layer", "@document", "@container", "@scope", "@starting-style", any
// letter case), so its selectors count as selectors.
bool at_rule_holds_rules(std::string_view prelude);

// True for an "@import" rule's prelude, in any letter case: the sheet it
// imports may hold anything.
bool is_import_rule(std::string_view prelude);

// True when a selector of `sheet` may use the ":empty" pseudo-class (in any
// letter case, escaped or not, in any rule at any depth, inside ":not()" and
// the like), or the sheet may hold one it does not show: an imported sheet,
// or a block nested deeper than the readers go.
bool sheet_may_match_empty(std::string_view sheet);

// What a block holds as CSS reads the block of a style rule, where rules
// may nest among the declarations ("svg{fill:red; g+rect{fill:blue}}").
// Views and offsets are into the block read.
struct BlockContents {
    // The text of each declaration ("fill:red"), trimmed, in order.
    std::vector<std::string_view> declarations;
    // The rules and at-rules nested in it, in order.
    std::vector<SheetItem> rules;
};

// Reads `block` as CSS reads a style rule's block: an item that begins with
// a name and a ":" is a declaration, unless its value holds a "{...}" block
// beside anything else ("a:hover{...}" is a rule) and the name is no custom
// property ("--x"); an at-keyword begins a nested at-rule; anything else
// begins a nested rule, whose prelude runs to its "{...}" block (one that a
// ";" or the end cuts short first is dropped, as CSS drops it). Linear in
// the block.
BlockContents read_block_contents(std::string_view block);

// One rule as for_each_sheet_rule meets it. Views into the sheet, except
// `declarations`, which may view a text that lives during the visit only.
struct SheetRule {
    // A style rule's selector list as written, trimmed (relative to the
    // enclosing rule's in a nested rule: "+ rect", "&:hover"), or an
    // at-rule's prelude ("@media print").
    std::string_view prelude;
    bool at_rule = false;
    // The rule's own declarations, for the declaration reader: its block
    // without the rules nested in it (the block as it is when it nests
    // none); empty for a statement at-rule.
    std::string_view declarations;
    // A style rule whose selectors select elements: at the top, in a
    // grouping at-rule (at_rule_holds_rules) or in another such style rule;
    // not a keyframe's "from" or "50%", nor what an unknown at-rule holds.
    bool selects_elements = false;
    // Inside a style rule (CSS nesting).
    bool nested = false;
    // Invalid (SheetItem::stray): a browser drops it.
    bool stray = false;
    // A block nested deeper than kMaxSheetNesting, unread, met after its
    // rule: `prelude` and `declarations` are its whole text, which may hold
    // any selector and declare any property.
    bool unread = false;
    // How many blocks enclose the rule (0 at the top of the sheet).
    std::size_t depth = 0;
};

// Calls `visit(rule)` (a SheetRule) for every rule of `sheet` and, in its
// block, for every rule nested in it (grouping at-rules, CSS nesting, and
// what any other at-rule's block holds), each before those it nests, in
// text order.
void for_each_sheet_rule(std::string_view sheet, const std::function<void(const SheetRule&)>& visit);

// The pieces of `text` between the `separator` tokens (',' or ';') that
// stand outside every block (split_css_at_top_level), each trimmed of white
// space, empty ones dropped: "a, b:not(c, d)" cut at "," gives "a" and
// "b:not(c, d)".
std::vector<std::string_view> split_css_list(std::string_view text, char separator);

}  // namespace krelo::svg
