#pragma once
// Selector matching: the selectors of a sheet's rules (read by
// svg/style_sheet.h, nested rules included) simple enough to be matched
// without a CSS engine, the element names they may select, what else they
// look at (element order, nesting), and the places where a sheet names an
// element by id. Selectors are read through the CSS tokenizer, so escapes
// and comments mean what they mean to a browser. Offsets are byte offsets
// into the text given; views point into it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svg/xml_tree.h"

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

// The element names a selector list may select by type, as CSS reads them
// (escapes decoded: "r\65 ct" is "rect"), in ASCII lower case: every
// identifier that stands where a type selector can ("rect", "g rect",
// ":not(circle)", "svg|path"), not a class, id or pseudo-class name and not
// inside "[...]" or a string. Errs towards listing too much (":lang(en)"
// lists "en").
std::vector<std::string> type_names_in_selectors(std::string_view prelude);

// The attribute names the attribute selectors of a selector list test, as
// CSS reads them (escapes decoded), in ASCII lower case, whatever namespace
// prefix they carry ("[xlink|href]" tests "href"), wherever they stand
// (":not([id])", ":has(> [x])"). Errs towards listing too much.
std::vector<std::string> attribute_names_in_selectors(std::string_view prelude);

// What a selector list looks at beyond an element's own name, classes, id
// and attributes: what the passes that remove, insert, move, unwrap or
// rename elements must know.
struct SelectorTraits {
    // Element order: the sibling combinators "+" and "~", and the
    // pseudo-classes ":nth-*", ":first-*", ":last-*", ":only-*", ":empty"
    // and ":has()", at any depth (":not(:first-child)"), any letter case.
    // Removing, inserting or reordering elements, or renaming one (the
    // "-of-type" ones), changes what such a selector selects.
    bool sees_element_order = false;
    // Nesting beyond the type names listed: the child combinator ">", the
    // universal selector "*", or ":not()", which an element of any name may
    // match (an attribute-free group too).
    bool sees_nesting = false;
};

// Adds what the selector list `prelude` looks at to `traits`.
void add_selector_traits(std::string_view prelude, SelectorTraits& traits);

// True when a selector of `sheet` (in any rule, nested ones included; one
// nested too deep to read counts) sees element order
// (SelectorTraits::sees_element_order).
bool sheet_sees_element_order(std::string_view sheet);

// One "#name" of a selector. Invariant: sheet.substr(offset, raw.size()) is
// `raw`, the name as written right after "#"; `id` is that name with CSS
// escapes resolved ("#a\:b" names the id "a:b").
struct IdSelector {
    std::size_t offset = 0;
    std::string_view raw;
    std::string id;
};

// Every id named by a selector of the sheet, in text order: "#name" in rule
// preludes, also inside at-rules that hold rules and in rules nested in
// rules; never in declarations (where "#abc" is a colour), strings or
// comments. Inside blocks nested deeper than svg::kMaxSheetNesting every
// "#name" outside strings and comments counts, colours included: more than
// the selectors, never fewer.
std::vector<IdSelector> find_id_selectors(std::string_view text);

}  // namespace krelo::optimizer
