#pragma once
// What several plugins share beyond the tree helpers of src/svg: one place,
// so that no plugin grows its own copy.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "json/json_value.h"
#include "svg/element_utils.h"
#include "svg/html_reading.h"
#include "svg/tree_walker.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// Hashing of texts that lets sets and maps of owned strings be searched with
// a view, without building a string per lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// The attribute text of a JSON parameter value: a string's own text; any
// other value's compact JSON text (2, 2.0, true, null, [1,"a"], {"k":1}).
std::string json_value_as_attribute_text(const json::Value& value);

// Why `name` cannot be written as an attribute of `element`: it is a
// namespace declaration ("\"{name}\" is a namespace declaration, not an
// attribute"), the document reader would not read it as an attribute name
// ("\"{name}\" is not an attribute name"), or its prefix is not bound where
// the element stands ("the prefix of \"{name}\" is not declared"). None
// when it can.
std::optional<std::string> attribute_name_fault(const svg::XmlElement& element, std::string_view name);

// Removes the attributes of `element` that name the same attribute as the
// qualified `name` under another prefix bound to the same namespace ("xl:href"
// where `name` is "xlink:href" and both prefixes name one namespace): an
// element cannot hold both.
void remove_same_attribute_under_other_prefix(svg::XmlElement& element, std::string_view name);

// Every id that something in the tree refers to: href="#id" (also an XLink
// href) and url(#id) in the values of attributes SVG reads and in style
// sheets (svg::scan_references). The set
// owns its texts, so it stays valid while a pass edits the tree.
TextSet referenced_ids(const svg::XmlElement& root);

// True when the element's id is one of `ids`.
bool has_referenced_id(const svg::XmlElement& element, const TextSet& ids);

// Runs `visit(element)` on the root and every element below it, parents first.
template <class Visit>
void for_each_element(svg::XmlElement& root, Visit visit) {
    svg::walk_tree(root, [&visit](svg::XmlElement& element, const svg::WalkContext&) {
        visit(element);
        return svg::WalkAction::Keep;
    });
}

// The guard of a switch's choice. True when `element`, visited at `where`,
// is one of the children a switch chooses among (svg::is_switch_case): a
// switch draws the first of them whose conditions hold, so removing such a
// child, replacing it by its children, merging another into it or changing
// its conditional attributes (svg::kConditionalAttributes) would make the
// switch draw another child. Every pass that removes elements or edits
// attributes that may be conditional asks this first.
bool is_switch_case(const svg::XmlElement& element, const svg::WalkContext& where);

// True when `key` names one of the conditional attributes as SVG reads it
// on `element` (svg::kConditionalAttributes).
bool is_conditional_attribute(const svg::XmlElement& element, std::string_view key);

// Removes an element a pass has judged to go: Remove, except for a switch
// case (is_switch_case), which becomes its stand-in instead (see
// remove_switch_cases). Its children are not walked.
svg::WalkAction remove_element(svg::XmlElement& element, const svg::WalkContext& where);

// When `element` is an SVG switch of the document rooted at `root`, removes
// its cases (svg::is_switch_case) for which `goes` holds. A case that a
// later case follows becomes its stand-in, an empty `defs` that keeps only
// its conditional attributes: it takes the same place in the switch's
// choice and, chosen, draws nothing, as the removed case would draw nothing
// more; without it the switch might choose that later case. The last case
// goes outright, which changes no choice.
void remove_switch_cases(svg::XmlElement& element, const svg::XmlElement& root,
                         const std::function<bool(const svg::XmlElement&)>& goes);

// The removal walk: every element below the root for which `test` holds is
// removed with its subtree before its children would be walked; the cases
// of a switch are judged by their switch, through remove_switch_cases.
template <class Test>
void remove_below(svg::XmlElement& root, Test test) {
    svg::walk_below(root, [&root, &test](svg::XmlElement& element, const svg::WalkContext& where) {
        if (is_switch_case(element, where)) return svg::WalkAction::Keep;
        if (test(element)) return svg::WalkAction::Remove;
        remove_switch_cases(element, root, test);
        return svg::WalkAction::Keep;
    });
}

// `is_event_handler_attr`: a local name of two or more characters beginning
// with "on" in any ASCII letter case.
bool is_event_handler_name(std::string_view local);

// What an animation element sets, read from its attributeName, in order of
// danger: an attribute read as CSS (style), one that holds URLs as written
// (kUrlValuedAttributes), an event handler. Names are compared without
// regard to ASCII case and prefix, as a page that inlines the document
// reads them; every attributeName counts (a page keeps one of them, which
// one is not ours to guess), and the most dangerous target wins.
enum class AnimatedTarget : unsigned char { Other, Style, Url, EventHandler };
AnimatedTarget animated_target(const svg::XmlElement& element);

// True when the mere presence of the attribute `key` decides what the
// element does, whatever its value: a conditional-processing attribute
// (svg::is_conditional_attribute: an empty systemLanguage is false, none is
// true), or any attribute of an element that a page inlining the document
// reads as an HTML element (`page_space`, svg::PageReadingStack: an XHTML
// element, or one of another namespace in a foreignObject, x:y or rdf:RDF)
// or that is XHTML, where HTML's boolean attributes (hidden, disabled, open)
// are on when present and an empty popover makes a hidden popover. Passes
// that would drop such an attribute keep it, or keep it empty.
bool presence_matters(const svg::XmlElement& element, std::string_view key, svg::PageNamespace page_space);

// Calls `visit(style)` for each style element (svg::is_style_element), in
// document order, not looking inside them: one that may be changed when
// `Element` is svg::XmlElement, a read-only one through a const root.
template <class Element, class Visit>
void for_each_style_element(Element& root, Visit&& visit) {
    svg::walk_tree(root, [&visit](Element& element, const auto&) {
        if (!svg::is_style_element(element)) return svg::WalkAction::Keep;
        visit(element);
        return svg::WalkAction::SkipChildren;
    });
}

// An element that convertTransform can bake a transform into and that the
// geometry passes treat as a shape (kTransformShapeNames).
bool is_shape_name(std::string_view name);

}  // namespace krelo::optimizer
