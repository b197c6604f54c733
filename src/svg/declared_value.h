#pragma once
// What an element declares: the one record every reader asks (the
// drawn-element walk's display, font size, geometry and transform, the
// measurement of strokes, the centerline's colours, the optimizer's render
// facts, its element removal and the passes that rewrite `style`), so that
// they all agree.
//
// The element's `style` declarations go through the cascade
// (cascaded_style.h): an important declaration beats a normal one wherever
// it stands, among equals the later wins, a shorthand resets and sets its
// longhands (shorthands.h: "font" sets "font-size"), names compare in any
// ASCII case, and a value that does not parse for its property never
// decides (property_grammar.h). Without a deciding declaration the
// presentation attribute of that name counts, when its value parses (SVG's
// attribute grammar), as it does under a deciding "revert-layer" (which
// rolls the style attribute back to the layer below it); an attribute name
// is matched as written, as XML names are. Style sheets play no part here.
// Other CSS-wide keywords are handed to the caller as written ("inherit"),
// also where a shorthand gives them ("font:inherit" gives the font size
// "inherit").
//
// Where the grammar cannot tell whether the deciding value parses (a
// keyword only some browser knows, a math function, a property without a
// grammar here), the value found is not sure: what it would replace (an
// earlier declaration, the attribute, the inherited value) may decide
// instead. Readers that must know (measurement) warn there rather than
// guess; the optimizer treats it as "may be either".

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "svg/cascaded_style.h"
#include "svg/property_grammar.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// A value an element declares for one property.
struct DeclaredValue {
    // Trimmed, without importance marker. When a shorthand decides, the
    // part of its value that sets the property asked for (the size of a
    // `font`), the whole value where every longhand takes it (`marker`, a
    // CSS-wide keyword such as "inherit"), or
    // empty where the shorthand sets it in a way not read here (a system
    // font's size, a `font` that holds var()).
    std::string_view text;
    ValueSource source = ValueSource::Style;
    // The property whose declaration decides: the one asked for, or a
    // shorthand that sets it ("font"); in property form.
    std::string_view property;
    // False when the value may not parse (its verdict is Unknown), so that
    // another value may decide.
    bool sure = true;
};

// False only when the style text cannot declare the property `form` (in
// property form): the declaration reader takes a name as one token of the
// text, decoded when it holds an escape, so a text that holds neither the
// name (in any case, not inside a longer name, and followed by blanks and
// a ":" or a comment), nor such a name of a shorthand that sets it, nor a
// "\" declares no such property. Spares reading the declarations of styles
// that say nothing of it.
bool may_declare(std::string_view style_text, std::string_view form);
bool may_declare(std::string_view style_text, std::string_view form, std::span<const ShorthandSetting> setting);

// The cascades of style texts, each read once and shared by the records of
// every element whose style says the same, for as long as the cache lives
// (the optimizer keeps one for a run: passes ask the same styles again and
// again, and drawings repeat styles). It holds texts up to kBudget bytes in
// all; past that, callers read what it does not hold themselves.
// Invariant: a cascade, once made, never moves or changes; `held_` counts
// the bytes of the texts held.
class StyleCascades {
  public:
    static constexpr std::size_t kBudget = std::size_t{32} << 20;

    // The cascade of `style_text`, read once; nullptr when the cache is full
    // and does not hold it.
    const CascadedStyle* of(std::string_view style_text);
    // The cascade of `style_text` when it was read already; nullptr otherwise.
    const CascadedStyle* read_already(std::string_view style_text) const;
    // The text the cascade of `style_text` writes (CascadedStyle::text).
    std::string written(std::string_view style_text);
    // is_cascaded_style_text(style_text), each text tested once.
    bool is_written_form(std::string_view style_text);

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct Entry {
        CascadedStyle cascade;
        std::optional<std::string> written;
    };
    // nullptr when the cache is full and does not hold it.
    Entry* entry(std::string_view style_text);
    bool has_room(std::string_view style_text) const { return held_ + style_text.size() <= kBudget; }

    std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> cascades_;
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> written_forms_;
    std::size_t held_ = 0;
};

// What one element declares, its `style` declarations read once, and only
// when a question needs them (see may_declare).
// Invariant: lives no longer than the element (and the cache it was given),
// and the element's attributes stay unchanged (it views them); `cascade_`,
// once set, points to the cascade of the style text's declarations: its own
// (`own_`) or the cache's.
class DeclaredStyle {
  public:
    // With `cascades`, the cascade of the element's style comes from that
    // cache.
    explicit DeclaredStyle(const XmlElement& element, StyleCascades* cascades = nullptr);
    // It may point into itself.
    DeclaredStyle(const DeclaredStyle&) = delete;
    DeclaredStyle& operator=(const DeclaredStyle&) = delete;
    // What the element declares for the property `form` (in property form):
    // its style's deciding declaration, else its valid presentation
    // attribute; none when neither is there. Views into the element or this
    // object.
    std::optional<DeclaredValue> declared(std::string_view form) const;
    // declared(form)'s text.
    std::optional<std::string_view> value(std::string_view form) const;
    // True when the `style` attribute declares the property `form`, itself
    // or through a shorthand.
    bool declares(std::string_view form) const;

  private:
    // The cascade, built at the first call; nullptr when the text cannot
    // hold a declaration of `form`.
    const CascadedStyle* cascade_naming(std::string_view form, std::span<const ShorthandSetting> setting) const;

    const XmlElement* element_;
    std::string_view text_;  // the style attribute's value; empty when absent
    StyleCascades* cascades_;
    mutable const CascadedStyle* cascade_ = nullptr;
    mutable std::optional<CascadedStyle> own_;
};

}  // namespace krelo::svg
