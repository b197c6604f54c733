#pragma once
// Style sheets as every reader in the system cuts them: the text of a
// `style` element cut into rules and at-rules, read through the CSS
// tokenizer (css_tokenizer.h), so that a "}" or ";" inside a string, a
// comment, an unquoted url(...) or a nested block never cuts an item short.
// Offsets are byte offsets into the text given; views point into it.

#include <cstddef>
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

// How deep readers go into blocks nested in blocks ("@media{@supports{...}}").
// Each level reads its block again, so the bound keeps a hostile sheet from
// costing depth times its length; what lies deeper is judged conservatively
// by each reader (see there).
inline constexpr std::size_t kMaxSheetNesting = 32;

// True for an at-rule whose block holds rules ("@media", "@supports",
// "@layer", "@document", "@container", "@scope", any letter case), so its
// selectors count as selectors.
bool at_rule_holds_rules(std::string_view prelude);

// The pieces of `text` between the `separator` tokens (',' or ';') that
// stand outside every block (split_css_at_top_level), each trimmed of white
// space, empty ones dropped: "a, b:not(c, d)" cut at "," gives "a" and
// "b:not(c, d)".
std::vector<std::string_view> split_css_list(std::string_view text, char separator);

}  // namespace krelo::svg
