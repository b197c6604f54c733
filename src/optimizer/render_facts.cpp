// Render facts: what may paint, clip or transform an element.

#include "optimizer/render_facts.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/element_utils.h"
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

}  // namespace

DocumentFacts gather_document_facts(const svg::XmlElement& root, const SheetFacts& sheets, bool with_references) {
    DocumentFacts facts;
    facts.mentions_dasharray = sheets.mentions_dasharray;
    facts.sheet_may_stroke = sheets.may_stroke;
    facts.sheet_may_paint_url = sheets.may_paint_url;
    facts.sheet_may_add_effects = sheets.may_add_effects;
    facts.sheet_may_set_opacity = sheets.may_set_opacity;
    facts.sheet_sees_element_order = sheets.sees_element_order;
    facts.sheet_sees_nesting = sheets.sees_nesting;
    facts.sheet_may_set_geometry = sheets.may_set_geometry;
    facts.sheet_type_names = sheets.type_names;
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
        return svg::is_style_element(element) ? svg::WalkAction::SkipChildren : svg::WalkAction::Keep;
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
    auto own = [&](std::string_view name) -> std::optional<svg::DeclaredValue> {
        if (!svg_element && !style.declares(name)) return std::nullopt;
        return style.declared(name);
    };
    // A value that may not parse may leave an earlier or inherited one in
    // force: anything may paint.
    if (auto stroke = own("stroke"); stroke && !stroke->sure) {
        state.stroke_may_paint = state.stroke_may_be_url = true;
    } else if (stroke && trim_white_space(stroke->text) != "inherit") {
        state.stroke_may_paint = !is_none(stroke->text);
        state.stroke_may_be_url = contains_url(stroke->text);
    }
    if (auto fill = own("fill"); fill && !fill->sure) {
        state.fill_may_be_url = true;
    } else if (fill && trim_white_space(fill->text) != "inherit") {
        state.fill_may_be_url = contains_url(fill->text);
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
        state = paint_state_of(*ancestors[i], svg::DeclaredStyle(*ancestors[i], facts.cascades), state, facts);
        states_[i] = state;
    }
    return state;
}

bool has_own_effects(const svg::XmlElement& element, const svg::DeclaredStyle& style, const DocumentFacts& facts) {
    if (facts.sheet_may_add_effects) return true;
    for (std::string_view effect : kEffectProperties) {
        if (auto value = style.declared(effect); value && (!value->sure || !is_none(value->text))) return true;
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
        auto value = style.declared(name);
        if (value && (!value->sure || !equals_ignoring_ascii_case(trim_white_space(value->text), "none"))) return true;
    }
    return false;
}

}  // namespace krelo::optimizer
