#pragma once
// The value an element declares for a property: its `style` declarations,
// then its presentation attribute.
//
// Among the declarations of one name an important one ("... !important")
// beats a normal one wherever it stands, and among equals the later wins, as
// in a CSS cascade; names are compared as the declaration reader decodes
// them ("f\69ll" is "fill"), and a shorthand counts where it sets the
// property asked for (`font` for the font size). Every reader that asks what
// an element declares (the drawn-element walk's display and font size, the
// measurement of strokes, the centerline's colours, the optimizer's render
// facts, its element removal and the passes that rewrite `style`) settles it
// here, so that they all agree.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "svg/css_declarations.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// True when `later`, declared after `earlier` for the same property, takes
// its place: unless `earlier` is important and `later` is not.
inline bool declaration_beats(const Declaration& later, const Declaration& earlier) {
    return later.important || !earlier.important;
}

// The declaration of `name` that decides its value among `declarations`
// (in text order); nullptr when none declares it.
const Declaration* deciding_declaration(std::span<const Declaration> declarations, std::string_view name);

// A declaration's value without its importance marker, trimmed. A view into
// `declaration`.
std::string_view value_without_importance(const Declaration& declaration);

// The declaration that decides `name` where the shorthand `shorthand` sets
// it too: among the declarations of either name whose `sets` holds (for the
// shorthand's: those whose value sets `name`), the one that wins as above.
// nullptr when none does.
template <class Sets>
const Declaration* deciding_declaration(std::span<const Declaration> declarations, std::string_view name,
                                        std::string_view shorthand, Sets&& shorthand_sets) {
    const Declaration* found = nullptr;
    for (const Declaration& declaration : declarations) {
        const bool sets = declaration.name == name || (declaration.name == shorthand && shorthand_sets(declaration));
        if (sets && (found == nullptr || declaration_beats(declaration, *found))) found = &declaration;
    }
    return found;
}

// False only when the style text cannot declare `name`: the declaration
// reader takes a name as one token of the text (a comment between tokens
// never joins them), decoded when it holds an escape, so a text that holds
// neither `name` nor a "\" declares no such name. Spares reading the
// declarations of styles that say nothing of it.
bool may_declare(std::string_view style_text, std::string_view name);

// What one element declares, its `style` declarations read once, and only
// when a question needs them (see may_declare).
// Invariant: lives no longer than the element and its attributes stay
// unchanged (it views them); `declarations_`, once set, holds what
// read_css_declarations gives for the style text.
class DeclaredStyle {
  public:
    explicit DeclaredStyle(const XmlElement& element);
    // The value the element declares for property `name`: the deciding
    // declaration of its `style` attribute, without importance marker, else
    // its attribute `name` (by local name) as written; none when neither is
    // there. A view into the element or this object.
    std::optional<std::string_view> value(std::string_view name) const;
    // True when the `style` attribute declares `name`.
    bool declares(std::string_view name) const;
    // The font size the element declares, as written: the deciding one of
    // its `font-size` declarations and the `font` shorthands that set a
    // size (font_size_in_font), else its `font-size` attribute; none when
    // neither is there. A view into the element or this object.
    std::optional<std::string_view> font_size() const;

  private:
    // The declarations, read at the first call; nullptr when the text cannot
    // hold a declaration of `name`.
    const std::vector<Declaration>* declarations_naming(std::string_view name) const;

    const XmlElement* element_;
    std::string_view text_;  // the style attribute's value; empty when absent
    mutable std::optional<std::vector<Declaration>> declarations_;
};

// The deciding declaration of each name a style text declares: the value as
// written (an importance marker kept), the names in the order of their
// deciding declarations (so that a shorthand and its longhands keep the
// order in which they decide). Absent text gives an empty map. Linear in the text, however many
// names it declares.
StyleMap deciding_declarations(std::optional<std::string_view> style_text);

}  // namespace krelo::svg
