#pragma once
// Style sheets as the optimizer reads them: the text of a `style` element
// cut into rules and at-rules, the selectors simple enough to be matched
// without a CSS engine, and the places where a sheet names an element by id.
//
// The reader follows CSS's own structure: comments, quoted strings and
// nested blocks are skipped over whole, so a "}" inside a string or an
// "@media" block holding rules never cuts a rule short. Offsets are byte
// offsets into the text given; views point into it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svg/css_declarations.h"

namespace krelo::optimizer {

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
};

// The top-level items of `text`, in order. Never fails: stray "}" and
// unbalanced text are skipped or closed at the end, as CSS recovers.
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

// The pieces of `text` between `separator` characters that stand outside
// quotes and parentheses (svg::split_css_outside_nesting), each trimmed of
// white space, empty ones dropped: "a, b:not(c, d)" cut at "," gives "a"
// and "b:not(c, d)".
std::vector<std::string_view> split_css_list(std::string_view text, char separator);

// Declarations are read and written by the svg layer's one declaration
// reader (svg/css_declarations.h), for rule bodies as for `style` texts.
using svg::Declaration;

// A selector the optimizer matches by itself: an optional type ("*" or an
// element name) followed by at most one class or one id ("rect", ".a",
// "#x", "rect.a", "g#x", "*"). Names are CSS identifiers without escapes.
struct SimpleSelector {
    std::string_view type;        // empty or "*": any element
    std::string_view class_name;  // empty: no class condition
    std::string_view id;          // empty: no id condition
    // CSS specificity as one number: ids, classes and types in base 1000.
    unsigned specificity = 0;
};

// The selector `text` (trimmed) when it has the simple form; none for every
// other selector (combinators, pseudo-classes, attribute tests, several
// classes, escapes, invalid names), which callers must leave to the renderer.
std::optional<SimpleSelector> read_simple_selector(std::string_view text);

// The element names a selector list may select by type: every identifier
// that stands where a type selector can ("rect", "g rect", ":not(circle)",
// "svg|path"), not after ".", "#" or ":" and not inside "[...]" or a string.
// Errs towards listing too much ("2n+1" lists "n").
std::vector<std::string_view> type_names_in_selectors(std::string_view prelude);

// One "#name" of a selector. Invariant: sheet.substr(offset, raw.size()) is
// `raw`, the name as written right after "#"; `id` is that name with CSS
// escapes resolved ("#a\:b" names the id "a:b").
struct IdSelector {
    std::size_t offset = 0;
    std::string_view raw;
    std::string id;
};

// Every id named by a selector of the sheet, in text order: "#name" in rule
// preludes, also inside at-rules that hold rules; never inside declaration
// blocks (where "#abc" is a colour), strings or comments. Inside blocks
// nested deeper than kMaxSheetNesting every "#name" outside strings and
// comments counts, colours included: more than the selectors, never fewer.
std::vector<IdSelector> find_id_selectors(std::string_view text);

}  // namespace krelo::optimizer
