/*
 * Collects the helpers that several optimizer passes share. It judges attribute names: first by a
 * one-attribute probe document given to the real reader, then by whether the prefix is bound on
 * the element. It removes a second spelling of an attribute under another prefix for the same
 * namespace. It gathers referenced ids and classifies what an animation element targets. It guards
 * the children of a switch: such a child is either dropped or turned into an empty conditional
 * `defs`, so that the switch still chooses as before.
 */
#include "optimizer/plugin_helpers.h"

#include <algorithm>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "base/xml_text.h"
#include "json/json_writer.h"
#include "optimizer/name_lists.h"
#include "svg/conditional_processing.h"
#include "svg/css_declarations.h"
#include "svg/css_tokenizer.h"
#include "svg/drawn_elements.h"
#include "svg/element_utils.h"
#include "svg/qualified_names.h"
#include "svg/reference_scanner.h"
#include "svg/shorthands.h"
#include "svg/style_sheet.h"
#include "svg/svg_document.h"

namespace krelo::optimizer {
namespace {

using svg::prefix_binding;

// True when the document reader reads `name` as an attribute name, its
// prefix (if any) bound: a small document holding just that attribute is
// put to the reader, which so decides every character and colon rule.
bool reads_as_attribute_name(std::string_view name) {
    // The name is spliced into markup text, so a space, quote, equals sign, angle bracket,
    // ampersand or slash would change the probe's structure instead of being judged as part of a
    // name; such names are refused before any probe is built.
    if (name.empty() || name.find_first_of(" \t\r\n=\"'<>&/") != std::string_view::npos || !is_xml_text(name)) {
        return false;
    }
    std::string probe = "<a";
    const std::size_t colon = name.find(':');
    // XML binds the "xml" prefix itself and allows no other binding for it, so only other prefixes
    // get a declaration. The dummy URN binds the prefix so that the probe judges only the
    // characters and colon placement; whether the prefix is really bound on the element is checked
    // apart, in attribute_name_fault. For example, "xlink:href" gives <a xmlns:xlink="urn:probe"
    // xlink:href=""/>.
    if (colon != std::string_view::npos && name.substr(0, colon) != "xml") {
        probe += " xmlns:";
        probe += name.substr(0, colon);
        probe += "=\"urn:probe\"";
    }
    probe += ' ';
    probe += name;
    probe += "=\"\"/>";
    // The name counts as an attribute name exactly when the reader accepts the probe document.
    return svg::parse_svg_document(probe).has_value();
}

// Makes `element` the stand-in of a switch case (see remove_switch_cases).
void make_stand_in(svg::XmlElement& element) {
    element.name = "defs";
    element.attributes.remove_if([&element](const svg::StringMapEntry& attribute) {
        return !is_conditional_attribute(element, attribute.name);
    });
    element.children.clear();
}

}  // namespace

// A JSON string gives its text without quotes; anything else is written as compact JSON.
std::string json_value_as_attribute_text(const json::Value& value) {
    return value.is_string() ? value.as_string() : json::write_compact(value);
}

std::optional<std::string> attribute_name_fault(const svg::XmlElement& element, std::string_view name) {
    // Built by appends: g++ 12 warns falsely (-Wrestrict) on "\"" + std::string.
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    // The checks run in this order and the first fault found is the message. Declarations are
    // caught before the probe so that they get their own message rather than the probe's verdict.
    if (name == "xmlns" || name.starts_with("xmlns:")) return quoted + " is a namespace declaration, not an attribute";
    if (!reads_as_attribute_name(name)) return quoted + " is not an attribute name";
    const std::size_t colon = name.find(':');
    // The binding is looked up where `element` stands. For example, "xlink:href" on an element
    // with no xlink declaration in scope gives "the prefix of "xlink:href" is not declared".
    if (colon != std::string_view::npos && !prefix_binding(element, name.substr(0, colon))) {
        return "the prefix of " + quoted + " is not declared";
    }
    return std::nullopt;
}

void remove_same_attribute_under_other_prefix(svg::XmlElement& element, std::string_view name) {
    const std::size_t colon = name.find(':');
    // An unprefixed name has no other spelling, and an unbound prefix has no namespace to compare,
    // so both leave the element as it is.
    if (colon == std::string_view::npos) return;
    const std::string_view prefix = name.substr(0, colon);
    const std::string_view local = name.substr(colon + 1);
    const std::optional<std::string_view> uri = prefix_binding(element, prefix);
    if (!uri) return;
    // Keys are gathered first and removed after the loop, so that the attribute list is not
    // changed while it is being iterated.
    std::vector<std::string> doubles;
    for (const svg::StringMapEntry& attribute : element.attributes) {
        const std::string_view key = attribute.name;
        const std::size_t at = key.find(':');
        // Skips unprefixed attributes, those under `name`'s own prefix (that is the attribute
        // itself), and those with another local name.
        if (at == std::string_view::npos || key.substr(0, at) == prefix || key.substr(at + 1) != local) continue;
        // An unbound prefix gives none, which never equals the bound `uri`. For example, with xl
        // and xlink bound to one URI and `name` "xlink:href", the attribute "xl:href" is removed
        // and "xlink:href" stays.
        if (prefix_binding(element, key.substr(0, at)) == uri) doubles.emplace_back(key);
    }
    for (const std::string& key : doubles) svg::remove_attr(element, key);
}

TextSet referenced_ids(const svg::XmlElement& root) {
    TextSet ids;
    // Each reference's id is moved into the set; ids referred to more than once collapse to one
    // entry.
    for (svg::IdReference& reference : svg::scan_references(root)) ids.emplace(std::move(reference.id));
    return ids;
}

bool has_referenced_id(const svg::XmlElement& element, const TextSet& ids) {
    std::optional<std::string_view> id = svg::get_attr_local(element, "id");
    return id && ids.contains(*id);
}

bool is_switch_case(const svg::XmlElement& element, const svg::WalkContext& where) {
    // At depth 0 the root has no parent and is never a case; the depth check comes first so that
    // parent() and ancestors() are read only when they exist.
    return where.depth() > 0 && svg::is_switch_case(*where.parent(), element, *where.ancestors().front());
}

bool is_conditional_attribute(const svg::XmlElement& element, std::string_view key) {
    const std::optional<std::string_view> name = svg::svg_attr_name(element, key);
    return name && svg::is_conditional_attribute(*name);
}

svg::WalkAction remove_element(svg::XmlElement& element, const svg::WalkContext& where) {
    if (!is_switch_case(element, where)) return svg::WalkAction::Remove;
    make_stand_in(element);
    return svg::WalkAction::SkipChildren;
}

void remove_switch_cases(svg::XmlElement& choice, const svg::XmlElement& root,
                         const std::function<bool(const svg::XmlElement&)>& goes) {
    // Any element other than an SVG switch of this document is left untouched.
    if (svg::local_name(choice.name) != "switch" || !svg::is_svg_element(choice, root)) return;
    // One flag per child position, text and other non-element nodes included, so that the flags
    // line up with `children` when erasing.
    std::vector<bool> drop(choice.children.size(), false);
    bool later_case = false;  // a case stays after the child at hand
    for (std::size_t at = choice.children.size(); at-- > 0;) {
        svg::XmlElement* child = svg::as_element(choice.children[at]);
        // Non-elements and children that are not cases are neither judged nor counted as later
        // cases.
        if (child == nullptr || !svg::is_switch_case(choice, *child, root)) continue;
        if (!goes(*child)) {
            later_case = true;
        } else if (later_case) {
            make_stand_in(*child);
        } else {
            drop[at] = true;
        }
    }
    std::size_t at = 0;
    // The counter pairs each child with its flag by position; the predicate advances it once per
    // child.
    std::erase_if(choice.children, [&drop, &at](const svg::XmlNode&) { return drop[at++]; });
}

bool is_event_handler_name(std::string_view local) {
    return local.size() >= 2 && ascii_lower(local[0]) == 'o' && ascii_lower(local[1]) == 'n';
}

bool presence_matters(const svg::XmlElement& element, std::string_view key, svg::PageNamespace page_space) {
    // Conditional attributes are recognised by local name under any prefix. Any attribute counts
    // when the page reads the element as HTML or the element is in the XHTML namespace.
    return svg::is_conditional_attribute(svg::local_name(key)) || page_space == svg::PageNamespace::Html ||
           element.namespace_uri() == svg::kXhtmlNamespaceUri;
}

AnimatedTarget animated_target(const svg::XmlElement& element) {
    // Elements that are not animation elements are Other without their attributes being read;
    // element names are compared ignoring ASCII case.
    if (!is_one_of_ignoring_ascii_case(svg::local_name(element.name), kAnimationElementNames)) {
        return AnimatedTarget::Other;
    }
    AnimatedTarget target = AnimatedTarget::Other;
    for (const svg::StringMapEntry& attribute : element.attributes) {
        if (!same_ignoring_ascii_case(svg::local_name(attribute.name), "attributeName")) continue;
        // The value is trimmed and then stripped of its prefix, so " xlink:href " is judged as
        // "href".
        const std::string_view local = svg::local_name(trim_white_space(attribute.value));
        AnimatedTarget this_one = AnimatedTarget::Other;
        if (is_event_handler_name(local)) {
            this_one = AnimatedTarget::EventHandler;
        } else if (url_valued_attribute(local)) {
            this_one = AnimatedTarget::Url;
        } else if (same_ignoring_ascii_case(local, "style")) {
            this_one = AnimatedTarget::Style;
        }
        // std::max relies on the enumerator order Other < Style < Url < EventHandler. With
        // attributeName values "style" and "onclick", EventHandler wins. Reordering the enum would
        // change which target wins.
        target = std::max(target, this_one);
    }
    return target;
}

bool is_shape_name(std::string_view name) { return is_one_of(name, kTransformShapeNames); }

}  // namespace krelo::optimizer
