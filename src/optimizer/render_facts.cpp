// Render facts: what may paint, clip or transform an element.

#include "optimizer/render_facts.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "base/white_space.h"
#include "optimizer/path_geometry.h"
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
// coordinate system or bounding box.
constexpr std::array<std::string_view, 3> kEffectProperties = {"clip-path", "mask", "filter"};

// Properties that transform an element besides its `transform` attribute,
// or move the origin that attribute turns about.
constexpr std::array<std::string_view, 6> kTransformProperties = {"transform", "translate",        "rotate",
                                                                  "scale",     "transform-origin", "transform-box"};

// `form` is a property name in property form.
bool is_effect_property(std::string_view form) {
    for (std::string_view effect : kEffectProperties) {
        if (form == effect) return true;
    }
    for (std::string_view transform : kTransformProperties) {
        if (form == transform) return true;
    }
    return form.starts_with("marker") || form.starts_with("mask");
}

bool is_opacity_property(std::string_view form) {
    return form == "opacity" || form == "fill-opacity" || form == "stroke-opacity";
}

// A declaration that may set any property ("all").
void note_any_declaration(DocumentFacts& facts) {
    facts.mentions_dasharray = true;
    facts.sheet_may_stroke = true;
    facts.sheet_may_paint_url = true;
    facts.sheet_may_add_effects = true;
    facts.sheet_may_set_opacity = true;
    facts.sheet_may_set_geometry = true;
}

// A block nested too deep to read: it may do anything.
void note_unread_sheet(DocumentFacts& facts) {
    note_any_declaration(facts);
    facts.sheet_sees_element_order = true;
    facts.sheet_sees_nesting = true;
    facts.sheet_type_names.emplace("path");  // selects every shape kind
    facts.sheet_type_names.emplace("g");
}

// Property names are compared in their property form (svg/shorthands.h),
// as CSS compares them: in any ASCII case.
void note_sheet_declarations(const std::vector<svg::Declaration>& declarations, DocumentFacts& facts) {
    for (const svg::Declaration& declaration : declarations) {
        const std::string form = svg::property_form(declaration.name);
        const std::string_view value = svg::value_without_importance(declaration);
        if (form == "all") note_any_declaration(facts);
        if (form == "stroke" && !is_none(value)) facts.sheet_may_stroke = true;
        if ((form == "stroke" || form == "fill") && contains_url(value)) facts.sheet_may_paint_url = true;
        if (is_effect_property(form)) facts.sheet_may_add_effects = true;
        if (is_opacity_property(form)) facts.sheet_may_set_opacity = true;
        if (form == "stroke-dasharray") facts.mentions_dasharray = true;
        if (is_shape_geometry_property(form)) facts.sheet_may_set_geometry = true;
    }
}

void note_sheet(std::string_view text, DocumentFacts& facts) {
    SelectorTraits traits;
    svg::for_each_sheet_rule(text, [&](const svg::SheetRule& rule) {
        if (rule.unread) {
            note_unread_sheet(facts);
            return;
        }
        if (rule.selects_elements) {
            add_selector_traits(rule.prelude, traits);
            for (std::string& name : type_names_in_selectors(rule.prelude)) facts.sheet_type_names.insert(std::move(name));
        }
        note_sheet_declarations(svg::read_css_declarations(rule.declarations), facts);
    });
    facts.sheet_sees_element_order = facts.sheet_sees_element_order || traits.sees_element_order;
    facts.sheet_sees_nesting = facts.sheet_sees_nesting || traits.sees_nesting;
}

}  // namespace

DocumentFacts gather_document_facts(const svg::XmlElement& root, bool with_references) {
    DocumentFacts facts;
    if (with_references) facts.referenced_ids = referenced_ids(root);
    svg::walk_tree(root, [&facts](const svg::XmlElement& element, const svg::ReadWalkContext&) {
        const std::string_view name = svg::local_name(element.name);
        if (name == "marker") facts.has_markers = true;
        for (const svg::StringMapEntry& attribute : element.attributes) {
            if (svg::is_svg_attr(element, attribute.name, "stroke-dasharray") ||
                (svg::is_svg_attr(element, attribute.name, "style") &&
                 (attribute.value.find("dasharray") != std::string::npos ||
                  attribute.value.find('\\') != std::string::npos))) {
                facts.mentions_dasharray = true;
            }
        }
        if (svg::is_style_element(element)) {
            note_sheet(svg::style_sheet_text(element), facts);
            return svg::WalkAction::SkipChildren;
        }
        return svg::WalkAction::Keep;
    });
    return facts;
}

bool sheet_selects_shape_kind(const DocumentFacts& facts, std::string_view shape) {
    return facts.sheet_sees_element_order || facts.sheet_type_names.contains(shape) ||
           facts.sheet_type_names.contains("path");
}

PaintState initial_paint_state(const DocumentFacts& facts) {
    return PaintState{facts.sheet_may_stroke, facts.sheet_may_paint_url, facts.sheet_may_paint_url};
}

PaintState paint_state_of(const svg::XmlElement& element, const svg::DeclaredStyle& style, const PaintState& parent,
                          const DocumentFacts& facts) {
    PaintState state = is_referenced(element, facts) ? PaintState{true, true, true} : parent;
    // An element of another namespace (XHTML in a foreignObject) reads no
    // presentation attribute: only its style declarations count.
    const bool svg_element = svg::is_svg_element(element);
    auto own = [&](std::string_view name) -> std::optional<std::string_view> {
        if (!svg_element && !style.declares(name)) return std::nullopt;
        return style.value(name);
    };
    if (auto stroke = own("stroke"); stroke && trim_white_space(*stroke) != "inherit") {
        state.stroke_may_paint = !is_none(*stroke);
        state.stroke_may_be_url = contains_url(*stroke);
    }
    if (auto fill = own("fill"); fill && trim_white_space(*fill) != "inherit") {
        state.fill_may_be_url = contains_url(*fill);
    }
    if (facts.sheet_may_stroke) state.stroke_may_paint = true;
    if (facts.sheet_may_paint_url) state.stroke_may_be_url = state.fill_may_be_url = true;
    return state;
}

PaintState PaintTrail::parent_state(const svg::WalkContext& context, const DocumentFacts& facts) {
    return parent_state_of(context.ancestors(), facts);
}

PaintState PaintTrail::parent_state(const svg::ReadWalkContext& context, const DocumentFacts& facts) {
    return parent_state_of(context.ancestors(), facts);
}

template <class Ancestors>
PaintState PaintTrail::parent_state_of(Ancestors ancestors, const DocumentFacts& facts) {
    std::size_t known = ancestors.size();
    while (known > 0 && !states_[known - 1]) --known;
    PaintState state = known > 0 ? *states_[known - 1] : initial_paint_state(facts);
    for (std::size_t i = known; i < ancestors.size(); ++i) {
        state = paint_state_of(*ancestors[i], svg::DeclaredStyle(*ancestors[i]), state, facts);
        states_[i] = state;
    }
    return state;
}

bool has_own_effects(const svg::XmlElement& element, const svg::DeclaredStyle& style, const DocumentFacts& facts) {
    if (facts.sheet_may_add_effects) return true;
    for (std::string_view effect : kEffectProperties) {
        if (auto value = style.value(effect); value && !is_none(*value)) return true;
    }
    // The transform attribute is the caller's; a transform in style, an
    // individual one, or an origin it would turn about is the element's own.
    for (std::string_view transform : kTransformProperties) {
        if (transform == "transform" ? style.declares(transform) : style.value(transform).has_value()) return true;
    }
    return false;
}

bool is_referenced(const svg::XmlElement& element, const DocumentFacts& facts) {
    return has_referenced_id(element, facts.referenced_ids);
}

bool has_own_markers(const svg::XmlElement& element, const svg::DeclaredStyle& style) {
    for (std::string_view name : {"marker", "marker-start", "marker-mid", "marker-end"}) {
        auto value = style.value(name);
        if (value && !equals_ignoring_ascii_case(trim_white_space(*value), "none")) return true;
    }
    return false;
}

}  // namespace krelo::optimizer
