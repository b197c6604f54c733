/*
 * Answers what one element declares for a property by reading its `style` text through the cascade
 * and falling back to the presentation attribute. may_declare is a cheap text filter, so
 * DeclaredStyle parses the style only when it could name the property or a shorthand that sets it.
 * StyleCascades caches cascades and written forms keyed by style text, with one byte budget shared
 * by both maps; once it is spent, callers parse for themselves. DeclaredStyle keeps the first
 * cascade it gets, from the cache or its own copy, and reuses it for every later question.
 */
#include "svg/declared_value.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/css_tokenizer.h"
#include "svg/element_utils.h"
#include "svg/shorthands.h"

namespace krelo::svg {
namespace {

// The part of a shorthand's value that sets `form`, where the table's
// shorthand is read here; its whole value where it gives every longhand
// the same value (a CSS-wide keyword, or `marker`); empty otherwise.
std::string_view part_for(std::string_view shorthand, std::string_view value, std::string_view form) {
    // A CSS-wide keyword ("font:inherit") gives each longhand that keyword.
    if (is_css_wide_keyword(value)) return value;
    // For "font" only the size and family are split out of the value; any other longhand gets
    // empty text, which the caller reads as a setting not read here.
    if (shorthand == "font") {
        const FontShorthand font = read_font_shorthand(value);
        if (form == "font-size") return font.size;
        if (form == "font-family") return font.family;
        return {};
    }
    if (shorthand == "marker") return value;
    return {};
}

// CSS properties that no SVG attribute presents: an attribute of that name
// (a text's `rotate` list) is something else.
bool has_presentation_attribute(std::string_view form) {
    return form != "font" && form != "translate" && form != "rotate" && form != "scale" && form != "transform-box";
}

}  // namespace

bool may_declare(std::string_view style_text, std::string_view form) {
    return may_declare(style_text, form, shorthands_setting(form));
}

namespace {

// ASCII letters, digits, '-', '_' and bytes of 0x80 and above continue a name, so in
// "stroke-width:1" the match of "width" at 7 follows '-' and is skipped.
bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// True when `name` (in any case) stands in `text` as a declaration's name
// may: not inside a longer name, and followed by blanks and a ":" (or a
// "/", which may begin a comment before it).
bool names(std::string_view text, std::string_view name) {
    for (std::size_t from = 0;;) {
        const std::size_t found = find_ignore_ascii_case(text.substr(from), name);
        if (found == std::string_view::npos) return false;
        const std::size_t at = from + found;
        // Moving on by one byte, not past the match, lets a later overlapping match still be
        // tried.
        from = at + 1;
        if (at > 0 && is_name_byte(text[at - 1])) continue;
        std::size_t after = at + name.size();
        while (after < text.size() && is_css_blank(text[after])) ++after;
        if (after < text.size() && (text[after] == ':' || text[after] == '/')) return true;
    }
}

}  // namespace

bool may_declare(std::string_view style_text, std::string_view form, std::span<const ShorthandSetting> setting) {
    if (style_text.find(':') == std::string_view::npos) return false;  // no declaration at all
    // An escape may spell the name in a form this search cannot see, so any backslash answers yes.
    if (style_text.find('\\') != std::string_view::npos) return true;
    if (names(style_text, form)) return true;
    return std::any_of(setting.begin(), setting.end(), [style_text](const ShorthandSetting& one) {
        return names(style_text, shorthand_name(one.shorthand));
    });
}

StyleCascades::Entry* StyleCascades::entry(std::string_view style_text) {
    if (const auto found = cascades_.find(style_text); found != cascades_.end()) return &found->second;
    // A new text that does not fit gives nullptr; the budget also counts the texts held in
    // written_forms_.
    if (!has_room(style_text)) return nullptr;
    Entry made;
    made.cascade.add_all(read_css_declarations(style_text));
    // Only the key text's bytes are counted, not the size of the cascade built from it.
    held_ += style_text.size();
    // Nodes of an unordered_map keep their address across rehashing, so the pointer handed out
    // stays valid while the cache lives.
    return &cascades_.emplace(std::string(style_text), std::move(made)).first->second;
}

const CascadedStyle* StyleCascades::of(std::string_view style_text) {
    Entry* found = entry(style_text);
    return found != nullptr ? &found->cascade : nullptr;
}

// Never parses or inserts, so an already read text can be used before the may_declare filter runs.
const CascadedStyle* StyleCascades::read_already(std::string_view style_text) const {
    const auto found = cascades_.find(style_text);
    return found != cascades_.end() ? &found->second.cascade : nullptr;
}

bool StyleCascades::is_written_form(std::string_view style_text) {
    if (const auto found = written_forms_.find(style_text); found != written_forms_.end()) return found->second;
    const bool written = is_cascaded_style_text(style_text);
    // The answer is computed even when the cache is full; only remembering it is skipped.
    if (has_room(style_text)) {
        held_ += style_text.size();
        written_forms_.emplace(std::string(style_text), written);
    }
    return written;
}

std::string StyleCascades::written(std::string_view style_text) {
    Entry* found = entry(style_text);
    // With the cache full the text is parsed and written afresh each call, and nothing is kept.
    if (found == nullptr) {
        CascadedStyle cascade;
        cascade.add_all(read_css_declarations(style_text));
        return cascade.text();
    }
    if (!found->written) found->written = found->cascade.text();
    return *found->written;
}

DeclaredStyle::DeclaredStyle(const XmlElement& element, StyleCascades* cascades)
    : element_(&element), text_(get_attr_local(element, "style").value_or(std::string_view())), cascades_(cascades) {}

const CascadedStyle* DeclaredStyle::cascade_naming(std::string_view form,
                                                   std::span<const ShorthandSetting> setting) const {
    // Once set, cascade_ answers every later property, even one the text filter would reject.
    if (cascade_) return cascade_;
    if (cascades_ != nullptr) {
        if (const CascadedStyle* read = cascades_->read_already(text_)) return cascade_ = read;
    }
    // A rejection is not remembered, so a later question about another property runs the filter
    // again.
    if (!may_declare(text_, form, setting)) return nullptr;
    if (cascades_ != nullptr) cascade_ = cascades_->of(text_);
    // Without a cache, or with a full one, the cascade lives in own_, which is why copying is
    // deleted.
    if (cascade_ == nullptr) {
        own_.emplace();
        own_->add_all(read_css_declarations(text_));
        cascade_ = &*own_;
    }
    return cascade_;
}

std::optional<DeclaredValue> DeclaredStyle::declared(std::string_view form) const {
    const std::span<const ShorthandSetting> setting = shorthands_setting(form);
    if (const CascadedStyle* cascade = cascade_naming(form, setting)) {
        if (const DecidingDeclaration deciding = cascade->deciding(form, setting); deciding.declaration) {
            const std::string_view value = value_without_importance(*deciding.declaration);
            const std::string_view name = deciding.declaration->name;
            std::optional<DeclaredValue> found;
            // A declaration of the property itself is taken before any shorthand; among
            // shorthands, the first in the setting's order that matches the name decides.
            if (is_property(name, form)) found = DeclaredValue{value, ValueSource::Style, form, deciding.sure};
            for (const ShorthandSetting& one : setting) {
                const std::string_view shorthand = shorthand_name(one.shorthand);
                if (!found && is_property(name, shorthand)) {
                    found = DeclaredValue{part_for(shorthand, value, form), ValueSource::Style, shorthand,
                                          deciding.sure};
                }
            }
            // "revert-layer" in a style attribute rolls back to the layer
            // below it: the presentation attribute.
            if (found && !equals_ignoring_ascii_case(found->text, "revert-layer")) return found;
        }
    }
    // Properties with no attribute form stop here, so an unrelated attribute of the same name is
    // never read.
    if (!has_presentation_attribute(form)) return std::nullopt;
    const auto attribute = get_attr_local(*element_, form);
    if (!attribute) return std::nullopt;
    const std::string_view value = trim_ascii_white_space(*attribute);
    const ValueVerdict verdict = property_value_verdict(form, value, ValueSource::Attribute);
    // An Unknown verdict is kept but marked not sure, so a caller may let another value decide.
    if (verdict == ValueVerdict::Invalid) return std::nullopt;
    return DeclaredValue{value, ValueSource::Attribute, form, verdict == ValueVerdict::Valid};
}

std::optional<std::string_view> DeclaredStyle::value(std::string_view form) const {
    const std::optional<DeclaredValue> found = declared(form);
    if (!found) return std::nullopt;
    return found->text;
}

bool DeclaredStyle::declares(std::string_view form) const {
    const std::span<const ShorthandSetting> setting = shorthands_setting(form);
    const CascadedStyle* cascade = cascade_naming(form, setting);
    // Only the style text counts here: a deciding "revert-layer" still declares, and the
    // presentation attribute is never consulted.
    return cascade != nullptr && cascade->deciding(form, setting).declaration != nullptr;
}

}  // namespace krelo::svg
