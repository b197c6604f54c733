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
// that "display:none;display:bogus" stays hidden. Whether a value parses is
// not always known ("fill:-webkit-link", a property without a grammar here):
// such a later declaration is kept beside the earlier one, in their order,
// and decides only if it parses, as a browser reads the two. Only a
// declaration the grammar surely accepts replaces what it beats, and only a
// shorthand it surely accepts resets longhands. Property names are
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
#include "svg/value_verdict.h"

namespace krelo::svg {

// True when `later`, declared after `earlier` for the same property, takes
// its place: unless `earlier` is important and `later` is not.
inline bool declaration_beats(const Declaration& later, const Declaration& earlier) {
    return later.important || !earlier.important;
}

// The declaration that decides a property, and whether it surely does.
struct DecidingDeclaration {
    const Declaration* declaration = nullptr;  // none: nothing declares it
    // False when it may not parse (its verdict is Unknown), so that what it
    // would replace may decide instead.
    bool sure = false;
};

// Invariant: live entries stand in the order their declarations came in
// the cascade; no live entry's value is invalid for its property
// (property_value_verdict, as a style declaration); no live entry is beaten
// by a later live entry of its property that is surely valid (see
// declaration_beats), nor is a normal one listed after an important one
// that is surely valid, among the kChainLook latest live entries of the
// property (further back, such entries may stay: they change nothing a
// browser draws, and comparing with them all would make a text of
// thousands of such declarations take quadratic time); no live entry is a
// longhand of a surely valid shorthand entry added after it, unless it is
// important and the shorthand is not. Each entry links to an entry of its
// property added before it (`previous`): every live one is reached from
// the last one added, and removed ones are spliced out as walks meet them.
// Once `indexed_`, `positions_` maps the property form of every entry to the
// index of the last one added. `resettable_` is empty while no longhand of the table was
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
    // form) if every one kept parses: its own, or that of a shorthand of the
    // table that sets it, whichever wins (importance first, then the
    // later); nullptr when none declares it.
    const Declaration* deciding(std::string_view form) const;
    // deciding() for `form` and the shorthands that set it
    // (shorthands_setting(form)), when the caller has them already, with
    // whether it surely decides.
    DecidingDeclaration deciding(std::string_view form, std::span<const ShorthandSetting> setting) const;
    // True when `form` has more than one live entry: a later declaration
    // that may not parse was kept beside an earlier one.
    bool keeps_several(std::string_view form) const;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // How many live entries of a property a new declaration is compared with.
    static constexpr std::size_t kChainLook = 64;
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
        ValueVerdict verdict = ValueVerdict::Valid;
        std::size_t previous = kNone;  // the entry of the same property added before it
        bool removed = false;
        std::string_view form() const { return lowered.empty() ? std::string_view(declaration.name) : lowered; }
    };
    // Indexes of longhand entries one shorthand may reset, by importance.
    struct Resettable {
        std::vector<std::size_t> normal;
        std::vector<std::size_t> important;
    };
    // The index of the last entry of property `form` added, live or not; kNone
    // when none.
    std::size_t last_of(std::string_view form) const;
    void index_positions() const;
    // Lists entry `index` under each shorthand that resets its property,
    // for its importance.
    void note_longhand(std::size_t index);
    // Removes the listed entries that the k-th shorthand, declared with
    // `declaration`'s importance, resets.
    void reset_longhands(std::size_t k, const Declaration& declaration);
    void remove(std::size_t index);
    // Calls `visit(index)` for the live entries of the chain from `head`,
    // newest first, at most kChainLook of them, while it returns true;
    // splices out the removed entries it meets (`head` included).
    template <class Visit>
    void walk_chain(std::size_t& head, Visit visit);
    void append(Declaration declaration, std::string lowered, ValueVerdict verdict, std::size_t previous);

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    // Built on the first look-up past a few entries; kept up to date after.
    mutable std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
    mutable bool indexed_ = false;
    std::vector<Resettable> resettable_;
};

// The declarations of a style text that the cascade of them keeps (see
// CascadedStyle): values as written (an importance marker kept), names as
// written, in cascade order (so that a shorthand and its longhands, and a
// declaration and a later one of its property that may not parse, keep the
// order in which they decide). Absent text gives none. Linear in the text,
// however many names it declares.
std::vector<Declaration> cascaded_declarations(std::optional<std::string_view> style_text);

// True when `text` is already the text that reading its declarations into a
// CascadedStyle would write: plain ASCII "name:value" pairs, names sorted,
// distinct and without blanks, values without comments, escapes,
// importance markers, brackets or blanks at either end, strings only closed
// and holding no escape or control character (any other character, as in
// "font-family:'Ｍ Sans'"), parentheses only in closed pairs with no ";"
// inside ("fill:url(#a)"), no value invalid for its property
// (property_grammar.h). A cheap test that spares re-reading styles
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
