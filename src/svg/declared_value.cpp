#include "svg/declared_value.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/white_space.h"
#include "svg/element_utils.h"
#include "svg/shorthands.h"

namespace krelo::svg {

const Declaration* deciding_declaration(std::span<const Declaration> declarations, std::string_view name) {
    const Declaration* found = nullptr;
    for (const Declaration& declaration : declarations) {
        if (declaration.name == name && (found == nullptr || declaration_beats(declaration, *found))) {
            found = &declaration;
        }
    }
    return found;
}

std::string_view value_without_importance(const Declaration& declaration) {
    std::string_view value = declaration.value;
    if (declaration.important) value = value.substr(0, value.rfind('!'));
    return trim_white_space(value);
}

bool may_declare(std::string_view style_text, std::string_view name) {
    return style_text.find(name) != std::string_view::npos || style_text.find('\\') != std::string_view::npos;
}

DeclaredStyle::DeclaredStyle(const XmlElement& element)
    : element_(&element), text_(get_attr_local(element, "style").value_or(std::string_view())) {}

const std::vector<Declaration>* DeclaredStyle::declarations_naming(std::string_view name) const {
    if (!may_declare(text_, name)) return nullptr;
    if (!declarations_) declarations_ = read_css_declarations(text_);
    return &*declarations_;
}

std::optional<std::string_view> DeclaredStyle::value(std::string_view name) const {
    if (const std::vector<Declaration>* declarations = declarations_naming(name)) {
        if (const Declaration* deciding = deciding_declaration(*declarations, name)) {
            return value_without_importance(*deciding);
        }
    }
    return get_attr_local(*element_, name);
}

bool DeclaredStyle::declares(std::string_view name) const {
    const std::vector<Declaration>* declarations = declarations_naming(name);
    return declarations != nullptr && deciding_declaration(*declarations, name) != nullptr;
}

std::optional<std::string_view> DeclaredStyle::font_size() const {
    if (const std::vector<Declaration>* declarations = declarations_naming("font")) {
        const Declaration* deciding = deciding_declaration(*declarations, "font-size", "font", [](const Declaration& font) {
            return font_size_in_font(value_without_importance(font)).has_value();
        });
        if (deciding != nullptr) {
            const std::string_view value = value_without_importance(*deciding);
            return deciding->name == "font" ? font_size_in_font(value) : value;
        }
    }
    return get_attr_local(*element_, "font-size");
}

StyleMap deciding_declarations(std::optional<std::string_view> style_text) {
    StyleMap styles;
    if (!style_text) return styles;
    std::vector<Declaration> declarations = read_css_declarations(*style_text);
    // One slot per name, in the order names first appear, holding the index
    // of the declaration that decides it so far.
    std::unordered_map<std::string_view, std::size_t> slot_of;
    std::vector<std::size_t> deciding;
    slot_of.reserve(declarations.size());
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const auto [it, added] = slot_of.try_emplace(declarations[i].name, deciding.size());
        if (added) {
            deciding.push_back(i);
        } else if (declaration_beats(declarations[i], declarations[deciding[it->second]])) {
            deciding[it->second] = i;
        }
    }
    slot_of.clear();  // its keys view the names moved below
    std::sort(deciding.begin(), deciding.end());
    styles.reserve(deciding.size());
    for (std::size_t i : deciding) {
        styles.append_unchecked(std::move(declarations[i].name), std::move(declarations[i].value));
    }
    return styles;
}

}  // namespace krelo::svg
