#pragma once
// Selector matching: the selectors of a sheet's rules (cut into items by
// svg/style_sheet.h) simple enough to be matched without a CSS engine, the
// element names they may select, and the places where a sheet names an
// element by id. Offsets are byte offsets into the text given; views point
// into it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace krelo::optimizer {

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
// nested deeper than svg::kMaxSheetNesting every "#name" outside strings and
// comments counts, colours included: more than the selectors, never fewer.
std::vector<IdSelector> find_id_selectors(std::string_view text);

}  // namespace krelo::optimizer
