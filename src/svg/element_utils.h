#pragma once
// Small operations on elements and on attribute and style texts that most
// document features share: names, attribute lookup by SVG's name, style
// declarations, escaping, element text and tree walks. None of them fails or
// keeps state.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "svg/css_declarations.h"
#include "svg/ordered_string_map.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// The local part of a name as the reader keys it, a local name or
// `prefix:local` as written: the text after the last ":" ("xlink:href" ->
// "href", "svg" -> "svg", "a:" -> ""); a "}" ends the part cut off as a ":"
// does. A view into `name`. Passes ask it for every attribute of every
// element, so it is inline: one backward scan for whichever of "}" and ":"
// comes last.
inline std::string_view local_name(std::string_view name) {
    for (std::size_t at = name.size(); at-- > 0;) {
        if (name[at] == ':' || name[at] == '}') return name.substr(at + 1);
    }
    return name;
}

// True for an element of SVG: in the SVG namespace, or in none, as a
// document that declares no namespace is read. Only SVG elements read
// presentation attributes; an XHTML element inside a foreignObject, or one
// of another namespace, reads only CSS (its `style` and the sheets).
// Without the root at hand this cannot tell an element that undeclares the
// default namespace (xmlns="") from one of a document without namespaces;
// such an element is drawn by no renderer, so what the optimizer does to its
// styles shows nowhere. Where that difference decides what is drawn, ask
// the root-aware form (conditional_processing.h).
inline bool is_svg_element(const XmlElement& element) {
    const std::optional<std::string_view> uri = element.namespace_uri();
    return !uri || *uri == kSvgNamespaceUri;
}

// True when attribute `key` of `element` is an href in the XLink namespace:
// "xlink:href", or "x:href" with any prefix x bound to XLink at the element.
// SVG 2 reads such an href as its own `href`.
bool is_xlink_href(const XmlElement& element, std::string_view key);

// The name under which SVG reads attribute `key` of `element`: the key
// itself when it has no prefix (SVG's attributes are in no namespace),
// "href" for an XLink href (is_xlink_href), none for every other prefixed
// key, which is in its prefix's namespace and never SVG's ("u:x",
// "inkscape:label", and "xml:space", "xml:id", which are XML's). Passes that
// walk every attribute read and rewrite only attributes that have such a
// name. Most keys have no prefix: they cost one scan for a colon.
inline std::optional<std::string_view> svg_attr_name(const XmlElement& element, std::string_view key) {
    if (key.find(':') == std::string_view::npos) return key;
    if (is_xlink_href(element, key)) return std::string_view("href");
    return std::nullopt;
}

// True when svg_attr_name(element, key) is `name`.
inline bool is_svg_attr(const XmlElement& element, std::string_view key, std::string_view name) {
    if (key == name) return name.find(':') == std::string_view::npos;
    return name == "href" && is_xlink_href(element, key);
}

// The attribute that SVG reads as `name` on the element: the one whose key
// is exactly `name` when the element has one, else the first XLink href in
// map order when `name` is "href"; nullptr when there is none. A plain key
// wins because SVG 2 prefers `href` to `xlink:href`. An attribute in any
// other namespace ("u:x", "sodipodi:cx", "xml:id") is never found, so it
// never shadows or stands in for SVG's own; a request with a prefix never
// matches. The pointer is valid until the element's attributes change.
inline const StringMapEntry* find_attr_local(const XmlElement& element, std::string_view name) {
    if (name.find(':') != std::string_view::npos) return nullptr;
    const bool href = name == "href";
    const StringMapEntry* xlink = nullptr;
    for (const StringMapEntry& attribute : element.attributes) {
        if (attribute.name == name) return &attribute;
        if (href && xlink == nullptr && is_xlink_href(element, attribute.name)) xlink = &attribute;
    }
    return xlink;
}

// The value of find_attr_local; none when there is no such attribute. The
// view is valid until the element's attributes change.
inline std::optional<std::string_view> get_attr_local(const XmlElement& element, std::string_view name) {
    const StringMapEntry* attribute = find_attr_local(element, name);
    if (attribute == nullptr) return std::nullopt;
    return std::string_view(attribute->value);
}

// Sets attribute `key` exactly as given: replaces the value in place when
// the key exists, else appends it.
void set_attr(XmlElement& element, std::string_view key, std::string value);

// Removes the attribute of exactly `key`; false when there was none.
bool remove_attr(XmlElement& element, std::string_view key);

// Removes every attribute that SVG reads as `name` (is_svg_attr: "href"
// removes both "href" and XLink hrefs); attributes of other namespaces and
// the rest keep their order.
void remove_attrs_matching(XmlElement& element, std::string_view name);

// Escapes text for a double-quoted attribute value in markup built as text:
// "&" -> "&amp;", '"' -> "&quot;", "<" -> "&lt;", ">" -> "&gt;" (every
// ampersand, also one that begins a reference); tab, line feed and carriage
// return as character references ("&#9;", "&#xA;", "&#xD;"), which an XML
// reader, unlike the characters themselves, does not turn into spaces.
// Apostrophes stay.
std::string escape_attr_text(std::string_view text);

// The pieces of `text` between runs of CSS white space, none empty (the
// class names of a class attribute, the channels of "rgb(1 2 3)").
std::vector<std::string_view> split_at_css_blanks(std::string_view text);

// The concatenated text and CDATA of the element's subtree in document
// order (comments and PIs contribute nothing; nothing trimmed or inserted).
std::string element_text(const XmlElement& element);

// A style sheet element: local name "style" in any ASCII case. An XML
// reader takes only "style" for one, but a page that inlines the document
// lower-cases tag names and reads <STYLE> as a sheet too; so whatever keeps
// sheets working, or removes them, counts both (and a pass that would apply
// a sheet's rules elsewhere holds back when the two readers part).
bool is_style_element(const XmlElement& element);

// The text of a style element as a style sheet: its Text and CDATA
// children joined in order (a reference may run from one into the next).
// Text inside child elements is not part of it, as browsers read a sheet;
// nor is it of any element a page reads as text alone (html_reading.h).
std::string style_sheet_text(const XmlElement& style);

// The element itself, then every descendant element, depth-first pre-order.
// The pointers live no longer than the tree and its current shape.
std::vector<XmlElement*> collect_descendant_elements(XmlElement& element);
std::vector<const XmlElement*> collect_descendant_elements(const XmlElement& element);

// Cleans pieces the caller split: each trimmed of Unicode White_Space, then
// of surrounding double quotes and apostrophes; empty results dropped.
std::vector<std::string> split_quoted_list(std::span<const std::string_view> pieces);

}  // namespace krelo::svg
