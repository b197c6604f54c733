// Sheet facts: what the document's style sheets look at and may set.

#include "optimizer/sheet_facts.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "base/white_space.h"
#include "optimizer/html_loads.h"
#include "optimizer/path_geometry.h"
#include "optimizer/selector_matching.h"
#include "svg/blank_text.h"
#include "svg/css_declarations.h"
#include "svg/element_utils.h"
#include "svg/shorthands.h"
#include "svg/style_sheet.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

// True when a value may call url(): it names it, or holds an escape, which
// may write it ("\75rl(#a)").
bool contains_url(std::string_view value) {
    return find_ignore_ascii_case(value, "url(") != std::string_view::npos || value.find('\\') != std::string_view::npos;
}

bool is_none(std::string_view value) { return equals_ignoring_ascii_case(trim_white_space(value), "none"); }

// Properties whose presence on an element ties its rendering to its own
// coordinate system or bounding box, or that transform it besides its
// `transform` attribute, or move the origin that attribute turns about.
constexpr std::array<std::string_view, 9> kEffectProperties = {
    "clip-path", "mask", "filter", "transform", "translate", "rotate", "scale", "transform-origin", "transform-box",
};

// `form` is a property name in property form.
bool is_effect_property(std::string_view form) {
    return std::find(kEffectProperties.begin(), kEffectProperties.end(), form) != kEffectProperties.end() ||
           form.starts_with("marker") || form.starts_with("mask");
}

bool is_opacity_property(std::string_view form) {
    return form == "opacity" || form == "fill-opacity" || form == "stroke-opacity";
}

// A declaration that may set any property ("all").
void note_any_declaration(SheetFacts& facts) {
    facts.mentions_dasharray = true;
    facts.may_stroke = true;
    facts.may_paint_url = true;
    facts.may_add_effects = true;
    facts.may_set_opacity = true;
    facts.may_set_geometry = true;
    facts.properties.note_anything();
}

// What may hold anything: an imported sheet, one a link loads, a block
// nested too deep to read.
void note_unread_sheet(SheetFacts& facts) {
    note_any_declaration(facts);
    facts.sees_element_order = true;
    facts.sees_nesting = true;
    facts.type_names.emplace("path");  // selects every shape kind
    facts.type_names.emplace("g");
    facts.attributes.note_every_name();
}

// Property names are compared in their property form (svg/shorthands.h),
// as CSS compares them: in any ASCII case.
void note_declarations(std::string_view block, SheetFacts& facts) {
    svg::for_each_css_declaration(block, [&facts](std::string_view name, std::string_view written) {
        facts.properties.note_declared(name);
        const std::string form = svg::property_form(name);
        const svg::Declaration declaration{std::string(name), std::string(written), svg::ends_with_important(written)};
        const std::string_view value = svg::value_without_importance(declaration);
        if (form == "all") note_any_declaration(facts);
        if (form == "stroke" && !is_none(value)) facts.may_stroke = true;
        if ((form == "stroke" || form == "fill") && contains_url(value)) facts.may_paint_url = true;
        if (is_effect_property(form)) facts.may_add_effects = true;
        if (is_opacity_property(form)) facts.may_set_opacity = true;
        if (form == "stroke-dasharray") facts.mentions_dasharray = true;
        if (is_shape_geometry_property(form)) facts.may_set_geometry = true;
    });
}

void note_sheet(std::string_view text, SheetFacts& facts) {
    SelectorTraits traits;
    svg::for_each_sheet_rule(text, [&](const svg::SheetRule& rule) {
        if (rule.unread || (rule.at_rule && svg::is_import_rule(rule.prelude))) {
            note_unread_sheet(facts);
            if (rule.unread) return;
        }
        if (rule.selects_elements) {
            add_selector_traits(rule.prelude, traits);
            for (std::string& name : type_names_in_selectors(rule.prelude)) facts.type_names.insert(std::move(name));
            for (const std::string& name : attribute_names_in_selectors(rule.prelude)) facts.attributes.note_name(name);
        }
        note_declarations(rule.declarations, facts);
    });
    facts.sees_element_order = facts.sees_element_order || traits.sees_element_order;
    facts.sees_nesting = facts.sees_nesting || traits.sees_nesting;
}

}  // namespace

void SheetProperties::note_declared(std::string_view name) { names_.insert(ascii_lower(name)); }

bool SheetProperties::may_set(std::string_view name) const {
    if (any_ || names_.contains("all")) return true;
    if (names_.empty()) return false;
    const std::string lower = ascii_lower(name);
    if (names_.contains(lower)) return true;
    return std::any_of(names_.begin(), names_.end(),
                       [&lower](const std::string& declared) { return svg::properties_related(declared, lower); });
}

void AttributeGuard::note_name(std::string_view name) { names_.insert(ascii_lower(name)); }

bool AttributeGuard::guards(std::string_view key) const {
    if (all_) return true;
    if (names_.empty()) return false;
    return names_.contains(ascii_lower(svg::local_name(key)));
}

bool AttributeGuard::guards_any(const svg::XmlElement& element) const {
    if (empty()) return false;
    return std::any_of(element.attributes.begin(), element.attributes.end(),
                       [this](const svg::StringMapEntry& attribute) { return guards(attribute.name); });
}

bool AttributeGuard::guards_any_in(const svg::XmlElement& element) const {
    if (empty()) return false;
    return svg::any_element(element, [this](const svg::XmlElement& inside) { return guards_any(inside); });
}

SheetFacts read_sheet_facts(const svg::XmlElement& root) {
    SheetFacts facts;
    svg::walk_tree(root, [&facts](const svg::XmlElement& element, const svg::ReadWalkContext&) {
        if (!svg::may_hold_style_sheet(element)) return svg::WalkAction::Keep;
        facts.any = true;
        if (svg::is_style_element(element)) {
            note_sheet(svg::style_sheet_text(element), facts);
            return svg::WalkAction::SkipChildren;
        }
        // A link that loads a sheet may bring any rule.
        if (is_style_sheet_link(element)) note_unread_sheet(facts);
        return svg::WalkAction::Keep;
    });
    return facts;
}

const SheetFacts& SheetFactsCache::facts(const svg::XmlElement& root) {
    if (!facts_) facts_ = read_sheet_facts(root);
    return *facts_;
}

void SheetFactsCache::forget() {
    if (facts_ && facts_->any) facts_.reset();
}

}  // namespace krelo::optimizer
