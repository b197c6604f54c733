#pragma once
// The cascade of declarations: what a sequence of declarations (a `style`
// attribute, or style-sheet rules followed by it) leaves in force, and the
// text of one `style` attribute that renders as the cascade did.
//
// Three things make plain "a later name replaces the earlier one" wrong: an
// important declaration is not beaten by a later normal one; a shorthand
// ("font", "marker", ...) resets the longhands declared before it
// (shorthands.h holds the one table of what each sets); and a value that
// does not parse for its property never decides (property_grammar.h), so
// that "display:none;display:bogus" stays hidden. Property names are
// compared as CSS compares them, ASCII case ignored ("FILL" is "fill").
// The entries stand in cascade order (a declaration that replaces another
// stands where it came), and the written text keeps that order between
// related names (write_css_declarations), so a shorthand and a longhand
// decide as in the cascade.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "svg/css_declarations.h"
#include "svg/shorthands.h"

namespace krelo::svg {

// True when `later`, declared after `earlier` for the same property, takes
// its place: unless `earlier` is important and `later` is not.
inline bool declaration_beats(const Declaration& later, const Declaration& earlier) {
    return later.important || !earlier.important;
}

// Invariant: no two live entries share a property form; live entries stand
// in the order their declarations came in the cascade; no live entry is a
// longhand of a shorthand entry that was added after it, unless it is
// important and the shorthand is not; every live entry's value is valid
// for its property (is_valid_property_value, as a style declaration). Once
// `indexed_`, `positions_` maps the property form of every live entry to
// its index. `resettable_` is empty while no longhand of the table was
// added, then `resettable_[k]` lists, by importance, the indexes of entries
// added as longhands of the k-th shorthand of the table since it was last
// declared with that importance or more (entries since removed, or made
// important in place, may still be listed).
// Adding is linear in the number of declarations overall: names are found
// through `positions_` once there are more than a few, removed entries stay
// in place marked removed, and a shorthand visits only the entries listed
// for it, each once.
class CascadedStyle {
  public:
    // Adds a declaration that comes later in the cascade than every one added
    // before (see above for what it replaces); one whose value is invalid
    // for its property is dropped.
    void add(Declaration declaration);
    void add_all(const std::vector<Declaration>& declarations) {
        for (const Declaration& declaration : declarations) add(declaration);
    }
    void add_all(std::vector<Declaration>&& declarations) {
        for (Declaration& declaration : declarations) add(std::move(declaration));
    }
    bool empty() const { return live_ == 0; }
    // The declarations kept, in an order that add() may replay to rebuild
    // this same cascade.
    std::vector<Declaration> entries() const;
    // The entries as write_css_declarations writes them (sorted by name
    // bytes, related names in cascade order); empty for none.
    std::string text() const;
    // The live declaration that decides the property `form` (in property
    // form): its own, or that of a shorthand of the table that sets it,
    // whichever wins (importance first, then the later); nullptr when none
    // declares it.
    const Declaration* deciding(std::string_view form) const;
    // deciding() for `form` and the shorthands that set it
    // (shorthands_setting(form)), when the caller has them already.
    const Declaration* deciding(std::string_view form, std::span<const ShorthandSetting> setting) const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // One declaration added, with its property form (`lowered`, set only
    // when the name is not already in that form); `removed` once a later one
    // replaced it or a shorthand reset it.
    struct Entry {
        Declaration declaration;
        std::string lowered;
        bool removed = false;
        std::string_view form() const { return lowered.empty() ? std::string_view(declaration.name) : lowered; }
    };
    // Indexes of longhand entries one shorthand may reset, by importance.
    struct Resettable {
        std::vector<std::size_t> normal;
        std::vector<std::size_t> important;
    };
    // The index of the live entry of property `form`, or entries_.size()
    // when none.
    std::size_t position_of(std::string_view form) const;
    void index_positions() const;
    // Lists entry `index` under each shorthand that resets its property,
    // for its importance.
    void note_longhand(std::size_t index);
    // Removes the listed entries that the k-th shorthand, declared with
    // `declaration`'s importance, resets.
    void reset_longhands(std::size_t k, const Declaration& declaration);
    void remove(std::size_t index);
    void append(Declaration declaration, std::string lowered);

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    // Built on the first look-up past a few entries; kept up to date after.
    mutable std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
    mutable bool indexed_ = false;
    std::vector<Resettable> resettable_;
};

// The deciding declaration of each property a style text declares, as the
// cascade of its declarations leaves them: values as written (an importance
// marker kept), names as written, in cascade order (so that a shorthand and
// its longhands keep the order in which they decide). Absent text gives an
// empty map. Linear in the text, however many names it declares.
StyleMap deciding_declarations(std::optional<std::string_view> style_text);

// True when `text` is already the text that reading its declarations into a
// CascadedStyle would write: plain ASCII "name:value" pairs, names sorted,
// distinct and without blanks, values without quotes, comments, escapes,
// importance markers, brackets or blanks at either end, parentheses only in closed
// pairs with no ";" inside ("fill:url(#a)"), every value valid for its
// property (property_grammar.h). A cheap test that spares re-reading styles
// already written in that form.
bool is_cascaded_style_text(std::string_view text);

// True when `text` holds an ASCII capital anywhere: the cheap test that
// spares reading declarations that cannot have a capitalised name.
bool has_ascii_capital(std::string_view text);

// True when some property name other than a custom one ("--x") holds an
// ASCII capital. Browsers read "FILL" as "fill", librsvg ignores it: no new
// order of such declarations draws the same in both, so they keep theirs.
bool has_capitalised_names(const std::vector<Declaration>& declarations);

}  // namespace krelo::svg
