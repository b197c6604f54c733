#pragma once
// Declarations gathered in cascade order into the text of one `style`
// attribute, so that the written text renders as the cascade did.
//
// Two things make plain "a later name replaces the earlier one" wrong: an
// important declaration is not beaten by a later normal one, and a shorthand
// ("font", "marker", ...) resets its longhands ("font-size", "marker-end")
// declared before it. The written text sorts names by their bytes, which
// keeps both right: a shorthand's longhands all begin with its name (or are
// listed with it), so the shorthand sorts first, and a longhand that
// survives beside it came later in the cascade or is important.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "optimizer/style_sheet.h"

namespace krelo::optimizer {

// Invariant: no two entries share a name; no entry is a longhand of a
// shorthand entry that was added after it, unless it is important and the
// shorthand is not. `positions_` is empty or maps the name of every entry to
// its index; `longhands_` counts the entries some shorthand resets.
// Adding is linear in the number of declarations overall: names are found
// through `positions_` once there are more than a few, and the sweep of a
// shorthand runs only while there is a longhand to reset.
class CascadedStyle {
  public:
    // Adds a declaration that comes later in the cascade than every one added
    // before (see above for what it replaces).
    void add(const Declaration& declaration);
    void add_all(const std::vector<Declaration>& declarations) {
        for (const Declaration& declaration : declarations) add(declaration);
    }
    bool empty() const { return entries_.empty(); }
    // The declarations kept, in an order that add() may replay to rebuild
    // this same cascade.
    const std::vector<Declaration>& entries() const { return entries_; }
    // "name:value" pairs sorted by name bytes, joined by ";" (no spaces, no
    // final ";"); empty for no declarations.
    std::string text() const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // The index of the entry named `name`, or entries_.size() when none.
    std::size_t position_of(std::string_view name);

    std::vector<Declaration> entries_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
    std::size_t longhands_ = 0;
};

// True when `text` is already the text that reading its declarations into a
// CascadedStyle would write: plain ASCII "name:value" pairs, names sorted,
// distinct and without blanks, values without quotes, comments, escapes,
// importance markers, brackets or blanks at either end, parentheses only in closed
// pairs with no ";" inside ("fill:url(#a)"). A cheap test that spares
// re-reading styles already written in that form.
bool is_cascaded_style_text(std::string_view text);

// True when `text` holds an ASCII capital anywhere: the cheap test that
// spares reading declarations that cannot have a capitalised name.
bool has_ascii_capital(std::string_view text);

// True when some property name other than a custom one ("--x") holds an
// ASCII capital. Browsers read "FILL" as "fill", librsvg ignores it: no new
// order of such declarations draws the same in both, so they keep theirs.
bool has_capitalised_names(const std::vector<Declaration>& declarations);

}  // namespace krelo::optimizer
