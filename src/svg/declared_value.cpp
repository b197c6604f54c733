#include "svg/declared_value.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/element_utils.h"
#include "svg/shorthands.h"

namespace krelo::svg {
namespace {

// The part of a shorthand's value that sets `form`, where the table's
// shorthand is read here; its whole value where it gives every longhand
// the same value; empty otherwise.
std::string_view part_for(std::string_view shorthand, std::string_view value, std::string_view form) {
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

bool may_declare(std::string_view style_text, std::string_view form, std::span<const ShorthandSetting> setting) {
    if (style_text.find(':') == std::string_view::npos) return false;  // no declaration at all
    if (style_text.find('\\') != std::string_view::npos) return true;
    if (find_ignore_ascii_case(style_text, form) != std::string_view::npos) return true;
    return std::any_of(setting.begin(), setting.end(), [style_text](const ShorthandSetting& one) {
        return find_ignore_ascii_case(style_text, shorthand_name(one.shorthand)) != std::string_view::npos;
    });
}

DeclaredStyle::DeclaredStyle(const XmlElement& element)
    : element_(&element), text_(get_attr_local(element, "style").value_or(std::string_view())) {}

const CascadedStyle* DeclaredStyle::cascade_naming(std::string_view form,
                                                   std::span<const ShorthandSetting> setting) const {
    if (cascade_) return &*cascade_;
    if (!may_declare(text_, form, setting)) return nullptr;
    cascade_.emplace();
    cascade_->add_all(read_css_declarations(text_));
    return &*cascade_;
}

std::optional<DeclaredValue> DeclaredStyle::declared(std::string_view form) const {
    const std::span<const ShorthandSetting> setting = shorthands_setting(form);
    if (const CascadedStyle* cascade = cascade_naming(form, setting)) {
        if (const DecidingDeclaration deciding = cascade->deciding(form, setting); deciding.declaration) {
            const std::string_view value = value_without_importance(*deciding.declaration);
            const std::string_view name = deciding.declaration->name;
            if (is_property(name, form)) return DeclaredValue{value, ValueSource::Style, form, deciding.sure};
            for (const ShorthandSetting& one : setting) {
                const std::string_view shorthand = shorthand_name(one.shorthand);
                if (is_property(name, shorthand)) {
                    return DeclaredValue{part_for(shorthand, value, form), ValueSource::Style, shorthand,
                                         deciding.sure};
                }
            }
        }
    }
    if (!has_presentation_attribute(form)) return std::nullopt;
    const auto attribute = get_attr_local(*element_, form);
    if (!attribute) return std::nullopt;
    const std::string_view value = trim_white_space(*attribute);
    const ValueVerdict verdict = property_value_verdict(form, value, ValueSource::Attribute);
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
    return cascade != nullptr && cascade->deciding(form, setting).declaration != nullptr;
}

}  // namespace krelo::svg
