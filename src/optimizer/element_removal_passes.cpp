// The element-removing passes. Most share the removal walk: each element
// below the root is tested before its children are walked, and one that
// passes the test goes with its whole subtree. The passes that must know
// what is below an element before judging it (hidden elements, empty
// containers, useless defs, groups) judge it on the way back up instead,
// from a summary of its subtree kept on a stack, so that every pass stays
// one walk over the tree.

#include "optimizer/element_removal_passes.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "optimizer/html_loads.h"
#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/render_facts.h"
#include "optimizer/selector_matching.h"
#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;

std::string_view name_of(const XmlElement& element) { return svg::local_name(element.name); }

// Removes the elements named `name`, unless a style sheet sees element
// order, and but those that carry, or hold one that carries, an attribute a
// sheet's selector tests (sheet_facts.h).
void remove_named(XmlElement& root, std::string_view name, const SheetFacts& sheets) {
    if (sheets.sees_element_order) return;
    remove_below(root, [name, &sheets](const XmlElement& element) {
        return name_of(element) == name && !sheets.attributes.guards_any_in(element);
    });
}

// True when the element has an Element child, or a Text child that is not
// blank (XML white space only: a no-break space is a character);
// comments, CDATA and processing instructions count for nothing.
bool has_content(const XmlElement& element) {
    for (const svg::XmlNode& child : element.children) {
        if (svg::is_element(child)) return true;
        if (const auto* text = std::get_if<svg::XmlText>(&child)) {
            if (!is_xml_blank(text->text)) return true;
        }
    }
    return false;
}

// True when the element sets a filter, by attribute or declaration: a
// filter draws over its region (a flood, an image) even for an empty group.
bool has_filter(const XmlElement& element, svg::StyleCascades& cascades) {
    return svg::get_attr_local(element, "filter").has_value() || svg::DeclaredStyle(element, &cascades).declares("filter");
}

bool has_element_child(const XmlElement& element) {
    for (const svg::XmlNode& child : element.children) {
        if (svg::is_element(child)) return true;
    }
    return false;
}

// ---- scripts ------------------------------------------------------------------

// Elements that run script or load a document that may: SVG's script and SVG
// Tiny's handler, and the HTML elements a foreignObject may hold that embed
// documents or navigate. Lower case; element names are compared without
// regard to ASCII case, since a sanitizer must not rely on letter case.
constexpr std::array<std::string_view, 9> kScriptBearingElementNames = {
    "script", "handler", "iframe", "frame", "frameset", "object", "embed", "applet", "meta",
};

bool is_script_bearing(const XmlElement& element) {
    const std::string_view name = name_of(element);
    for (std::string_view script_name : kScriptBearingElementNames) {
        if (equals_ignoring_ascii_case(name, script_name)) return true;
    }
    return false;
}

// ---- hidden elements ----------------------------------------------------------

// The elements `display` and `visibility` act on: containers and graphics
// elements that render. On gradients, patterns, clip paths, masks, markers,
// symbols, filters and their contents the properties change nothing (those
// still work when referenced), so elements outside this list are never
// judged hidden.
constexpr std::array<std::string_view, 19> kDisplayedElementNames = {
    "svg",  "g",     "switch",   "a",       "foreignObject", "path",     "rect", "circle", "ellipse", "line",
    "polyline", "polygon", "image", "use", "text", "tspan", "tref", "textPath", "altGlyph",
};

// Text pieces keep their advance when invisible: removing one would move the
// characters after it, so visibility never makes them removable.
constexpr std::array<std::string_view, 4> kTextPieceNames = {"tspan", "tref", "textPath", "altGlyph"};

// What the hidden-element pass knows about the document before it starts.
struct HiddenRules {
    TextSet referenced;
    const AttributeGuard* guard = nullptr;  // what sheets' selectors test: such elements stay
    // A style sheet may set these properties over the attributes: then the
    // attributes say nothing certain and the rule is not used.
    bool trust_display = true;
    bool trust_visibility = true;
};

// What a subtree holds, gathered on the way up.
struct HiddenSummary {
    // a referenced id, an animation, a style sheet or script, an attribute a
    // sheet's selector tests: keep every ancestor
    bool needed = false;
    bool shows = false;   // an element that sets visibility="visible", or a use (its content may)
};

enum class Hidden : unsigned char { No, ByDisplay, ByVisibility };

// `is_hidden_element`: how the element's own display or visibility keeps it
// from rendering: its style declaration when it has one (which beats the
// attribute), else its attribute. Values are compared exactly ("none",
// "hidden"); another letter case, or an importance marker on the attribute,
// does not count.
Hidden is_hidden_element(const XmlElement& element, const svg::DeclaredStyle& style, const HiddenRules& rules) {
    const std::string_view name = name_of(element);
    // Another namespace's element (XHTML in a foreignObject) reads no
    // presentation attribute.
    if (!is_one_of(name, kDisplayedElementNames) || !svg::is_svg_element(element)) return Hidden::No;
    if (rules.trust_display && style.value("display") == "none") return Hidden::ByDisplay;
    if (rules.trust_visibility && !is_one_of(name, kTextPieceNames) && style.value("visibility") == "hidden") {
        return Hidden::ByVisibility;
    }
    return Hidden::No;
}

HiddenSummary own_summary(const XmlElement& element, const svg::DeclaredStyle& style, const HiddenRules& rules) {
    HiddenSummary summary;
    // A style sheet or script applies wherever it stands, hidden or not.
    const std::string_view name = name_of(element);
    summary.needed = has_referenced_id(element, rules.referenced) || is_one_of(name, kAnimationElementNames) ||
                     svg::is_style_element(element) || name == "script" || rules.guard->guards_any(element);
    if (name == "use") {
        summary.shows = true;
    } else {
        summary.shows = style.value("visibility") == "visible";
    }
    return summary;
}

// ---- elements by attribute -----------------------------------------------------

// One entry of removeElementsByAttr's params: the name of the SVG attribute
// (as svg::find_attr_local finds it) and the text its value must equal.
struct AttributeMatch {
    std::string_view name;
    std::string expected;
};

// `element_matches_params`: every entry matches (an empty list matches
// every element).
bool element_matches_params(const std::vector<AttributeMatch>& matches, const XmlElement& element) {
    for (const AttributeMatch& match : matches) {
        std::optional<std::string_view> value = svg::get_attr_local(element, match.name);
        if (!value || *value != match.expected) return false;
    }
    return true;
}

}  // namespace

// Title, description and metadata draw nothing, but they hold places that a
// sheet that sees element order counts (SheetFacts::sees_element_order), and
// may carry attributes that a sheet's selector tests (AttributeGuard), as
// every pass below that removes or unwraps elements to make the document
// smaller. The passes asked to remove given elements whatever they are
// (scripts, style sheets, images, elements by attribute) remove them all
// the same.
void remove_title_pass(PassContext& context) { remove_named(context.root, "title", context.sheets()); }
void remove_desc_pass(PassContext& context) { remove_named(context.root, "desc", context.sheets()); }
void remove_metadata_pass(PassContext& context) { remove_named(context.root, "metadata", context.sheets()); }
void remove_style_element_pass(PassContext& context) {
    remove_below(context.root,
                 [](const XmlElement& element) { return svg::is_style_element(element) || is_style_sheet_link(element); });
}

void remove_raster_images_pass(PassContext& context) {
    remove_below(context.root, is_picture_element);
    for_each_element(context.root, [](XmlElement& element) {
        element.attributes.remove_if([](const svg::StringMapEntry& attribute) {
            return is_picture_attribute(svg::local_name(attribute.name));
        });
    });
}

void remove_script_element_pass(PassContext& context) { remove_below(context.root, is_script_bearing); }

void remove_hidden_elems_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    if (sheets.sees_element_order) return;
    HiddenRules rules;
    rules.referenced = referenced_ids(context.root);
    rules.trust_display = !sheets.properties.may_set("display");
    rules.trust_visibility = !sheets.properties.may_set("visibility");
    rules.guard = &sheets.attributes;

    std::vector<HiddenSummary> below;  // one summary per open element: what its subtree holds so far
    svg::walk_tree(
        context.root,
        [&below](XmlElement&, const WalkContext&) {
            below.emplace_back();
            return WalkAction::Keep;
        },
        [&below, &rules, &context](XmlElement& element, const WalkContext& where) {
            const HiddenSummary subtree = below.back();
            below.pop_back();
            const svg::DeclaredStyle style(element, &context.cascades());  // read once for both tests
            const HiddenSummary own = own_summary(element, style, rules);
            const bool needed = subtree.needed || own.needed;
            if (where.depth() > 0 && !needed && !is_switch_case(element, where)) {
                const Hidden hidden = is_hidden_element(element, style, rules);
                if (hidden == Hidden::ByDisplay || (hidden == Hidden::ByVisibility && !subtree.shows)) {
                    return WalkAction::Remove;
                }
            }
            if (!below.empty()) {
                below.back().needed = below.back().needed || needed;
                below.back().shows = below.back().shows || subtree.shows || own.shows;
            }
            return WalkAction::Keep;
        });
}

// A text element that holds nothing but XML white space draws nothing; a
// tspan holding only white space still adds a space between the words
// around it ("a<tspan> </tspan>b" is "a b"), so only one that holds no
// character at all goes. A no-break space, an em space or an ideographic
// space is a character that a renderer draws, never white space here.
void remove_empty_text_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    if (sheets.sees_element_order) return;
    remove_below(context.root, [&sheets](const XmlElement& element) {
        const std::string_view name = name_of(element);
        if (name != "text" && name != "tspan") return false;
        if (has_element_child(element) || sheets.attributes.guards_any(element)) return false;
        const std::string text = svg::element_text(element);
        return name == "text" ? is_xml_blank(text) : text.empty();
    });
}

void remove_elements_by_attr_pass(PassContext& context) {
    const json::Object* params = context.object(kAttributeMatches);
    if (params == nullptr) return;
    // json::Object is ordered by key bytes: the entries are tried in that order.
    std::vector<AttributeMatch> matches;
    for (const auto& [key, value] : *params) matches.push_back(AttributeMatch{key, json_value_as_attribute_text(value)});
    remove_below(context.root,
                 [&matches](const XmlElement& element) { return element_matches_params(matches, element); });
}

void remove_empty_containers_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    if (sheets.sees_element_order) return;
    const TextSet referenced = referenced_ids(context.root);
    const bool sheets_filter = sheets.properties.may_set("filter");
    svg::walk_tree(
        context.root, [](XmlElement&, const WalkContext&) { return WalkAction::Keep; },
        [&context, &referenced, &sheets, sheets_filter](XmlElement& element, const WalkContext& where) {
            if (where.depth() == 0 || !is_one_of(name_of(element), kContainerElementNames) ||
                is_switch_case(element, where) || sheets.attributes.guards_any(element)) {
                return WalkAction::Keep;
            }
            // An empty mask hides everything and an empty clip path clips
            // everything away, where a missing one does neither: keep what is
            // referenced.
            if (has_content(element) || has_referenced_id(element, referenced)) return WalkAction::Keep;
            if (name_of(element) == "g" && (sheets_filter || has_filter(element, context.cascades()))) {
                return WalkAction::Keep;
            }
            context.changed = true;
            return WalkAction::Remove;
        });
}

void remove_useless_defs_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    if (sheets.sees_element_order) return;
    // One flag per open element: an id, or an attribute a sheet's selector
    // tests, somewhere in its subtree so far.
    std::vector<bool> holds_id;
    svg::walk_tree(
        context.root,
        [&holds_id](XmlElement&, const WalkContext&) {
            holds_id.push_back(false);
            return WalkAction::Keep;
        },
        [&holds_id, &context, &sheets](XmlElement& element, const WalkContext& where) {
            const bool subtree_has_id = holds_id.back() || svg::get_attr_local(element, "id").has_value() ||
                                        sheets.attributes.guards_any(element);
            holds_id.pop_back();
            const std::string_view name = name_of(element);
            // A child of a "defs" below the root that nothing can refer to and
            // that is no style or script sheet.
            const bool in_defs = where.depth() >= 2 && name_of(*where.parent()) == "defs";
            if (in_defs && !subtree_has_id && name != "style" && name != "script") {
                context.changed = true;
                return WalkAction::Remove;
            }
            if (where.depth() > 0 && name == "defs" && !has_element_child(element) && !is_switch_case(element, where) &&
                !sheets.attributes.guards_any(element)) {
                context.changed = true;
                return WalkAction::Remove;
            }
            if (!holds_id.empty() && subtree_has_id) holds_id.back() = true;
            return WalkAction::Keep;
        });
}

void collapse_groups_pass(PassContext& context) {
    // Style sheet rules that may select a group without attributes (by type,
    // "*", ":not()", or position), or that count the levels of nesting, would
    // select other elements once the groups are gone.
    const SheetFacts& sheets = context.sheets();
    if (sheets.sees_element_order || sheets.type_names.contains("g") || sheets.sees_nesting) return;
    svg::walk_tree(
        context.root, [](XmlElement&, const WalkContext&) { return WalkAction::Keep; },
        [&context](XmlElement& element, const WalkContext& where) {
            if (where.depth() == 0 || name_of(element) != "g" || !element.attributes.empty()) return WalkAction::Keep;
            if (is_switch_case(element, where) || name_of(*where.parent()) == "clipPath") return WalkAction::Keep;
            context.changed = true;
            return WalkAction::Unwrap;
        });
}

}  // namespace krelo::optimizer
