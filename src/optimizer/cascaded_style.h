#pragma once
// Declarations gathered in cascade order into the text of one `style`
// attribute, so that the written text renders as the cascade did.
//
// Two things make plain "a later name replaces the earlier one" wrong: an
// important declaration is not beaten by a later normal one, and a shorthand
// ("font", "marker", ...) resets its longhands ("font-size", "marker-end")
// declared before it. The entries stand in cascade order (a declaration
// that replaces another stands where it came), and the written text keeps
// that order between related names (svg::write_css_declarations), so a
// shorthand and a longhand, listed below or not, decide as in the cascade.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svg/css_declarations.h"

namespace krelo::optimizer {

// Invariant: no two live entries share a name; live entries stand in the
// order their declarations came in the cascade; no live entry is a longhand
// of a shorthand entry that was added after it, unless it is important and
// the shorthand is not. Once `indexed_`, `positions_` maps the name of every
// live entry to its index. `resettable_` is empty while no longhand was
// added, then `resettable_[k]` lists, by importance, the indexes of entries
// added as longhands of the k-th shorthand since it was last declared with
// that importance or more (entries since removed, or made important in
// place, may still be listed).
// Adding is linear in the number of declarations overall: names are found
// through `positions_` once there are more than a few, removed entries stay
// in place marked removed, and a shorthand visits only the entries listed
// for it, each once.
class CascadedStyle {
  public:
    // Adds a declaration that comes later in the cascade than every one added
    // before (see above for what it replaces).
    void add(const svg::Declaration& declaration);
    void add_all(const std::vector<svg::Declaration>& declarations) {
        for (const svg::Declaration& declaration : declarations) add(declaration);
    }
    bool empty() const { return live_ == 0; }
    // The declarations kept, in an order that add() may replay to rebuild
    // this same cascade.
    std::vector<svg::Declaration> entries() const;
    // The entries as svg::write_css_declarations writes them (sorted by
    // name bytes, related names in cascade order); empty for none.
    std::string text() const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // One declaration added; `removed` once a later shorthand reset it.
    struct Entry {
        svg::Declaration declaration;
        bool removed = false;
    };
    // Indexes of longhand entries one shorthand may reset, by importance.
    struct Resettable {
        std::vector<std::size_t> normal;
        std::vector<std::size_t> important;
    };
    // The index of the live entry named `name`, or entries_.size() when none.
    std::size_t position_of(std::string_view name);
    // Lists entry `index` under each shorthand that resets its name, for its
    // importance.
    void note_longhand(std::size_t index);
    // Removes the listed entries that the k-th shorthand, declared with
    // `declaration`'s importance, resets.
    void reset_longhands(std::size_t k, const svg::Declaration& declaration);
    void remove(std::size_t index);

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
    bool indexed_ = false;
    std::vector<Resettable> resettable_;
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
bool has_capitalised_names(const std::vector<svg::Declaration>& declarations);

}  // namespace krelo::optimizer
