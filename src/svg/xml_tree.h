#pragma once
// The element tree: the document model of every SVG feature.
//
// `parse_svg_document` (svg_document.h) builds a tree, features edit it in
// place, `write_svg_document` writes it back. A tree is owned by the
// operation that parsed it and lives no longer than that operation.
//
// Ownership: an element owns its children by value (`XmlNode` holds the
// child `XmlElement` itself, no extra allocation per element); dropping an
// element drops its whole subtree. Pointers or references to an element stay
// valid until its parent's `children` vector changes (insert, erase, growth).
//
// Depth: the reader refuses documents nested deeper than `kMaxXmlDepth`
// elements, so walks over parsed trees may recurse (and destroying a tree,
// which recurses, stays within a few hundred kilobytes of stack).

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "svg/ordered_string_map.h"

namespace krelo::svg {

// The deepest element nesting the reader accepts (the root is depth 1).
inline constexpr std::size_t kMaxXmlDepth = 1024;

inline constexpr std::string_view kXmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";
inline constexpr std::string_view kSvgNamespaceUri = "http://www.w3.org/2000/svg";

// Namespace bindings in scope at an element: prefix -> URI, ordered by the
// prefix's bytes; the default binding has the empty prefix.
using NamespaceBindings = std::map<std::string, std::string, std::less<>>;

// An element's attributes, keyed by name, in insertion order (parsed
// attributes in source order, keyed by their name as written: "prefix:local"
// for a prefixed one, the local name otherwise, so `href` and `xlink:href`
// are two attributes; keys the system adds go to the end and stay exactly as
// set). Every prefix of a key is bound in the element's `namespaces`, except
// `xml`, which is always bound.
using XmlAttributes = OrderedStringMap;

struct XmlNode;

// One element.
//
// Invariants:
// - `name` is the local name (no prefix, no braces).
// - `namespaces`, when set, holds every binding in scope at the element:
//   its own declarations, those inherited from its ancestors, and the
//   built-in bindings of `xml`, `xmlns` and the default (empty prefix, empty
//   URI unless declared). It is null (absent) when no namespace declaration
//   was made on the element or an ancestor; elements the system creates have
//   none. A declaration xmlns="" counts, so an element that undeclares an
//   inherited default namespace keeps that fact and is written with
//   xmlns="". The bindings are immutable and shared between elements with
//   the same scope: to change them, assign a new map.
// - Attribute keys never are `xmlns` or begin with "xmlns:" after reading:
//   declarations live in `namespaces` only.
struct XmlElement {
    std::shared_ptr<const NamespaceBindings> namespaces;
    std::string name;
    // The prefix the source wrote before the name; written back as "prefix:".
    std::optional<std::string> prefix;
    XmlAttributes attributes;
    std::vector<XmlNode> children;

    XmlElement() = default;
    // A new element with only a name: no bindings, prefix, namespace,
    // attributes or children.
    explicit XmlElement(std::string element_name) : name(std::move(element_name)) {}

    // The namespace URI of the element's name as the reader resolved it: the
    // binding of its prefix (or the non-empty default binding) in
    // `namespaces`; none without one. Informational, never written. Derived
    // rather than stored, so it follows the prefix and bindings and costs
    // nothing per element.
    std::optional<std::string_view> namespace_uri() const {
        if (!namespaces) return std::nullopt;
        auto it = namespaces->find(prefix ? std::string_view(*prefix) : std::string_view());
        if (it == namespaces->end() || it->second.empty()) return std::nullopt;
        return std::string_view(it->second);
    }
};

// A comment's text without "<!--" and "-->".
struct XmlComment {
    std::string text;
    bool operator==(const XmlComment&) const = default;
};

// The text of a CDATA section without its delimiters.
struct XmlCData {
    std::string text;
    bool operator==(const XmlCData&) const = default;
};

// Character data with references resolved.
struct XmlText {
    std::string text;
    bool operator==(const XmlText&) const = default;
};

// A processing instruction "<?target data?>"; `data` is absent when the
// instruction has none.
struct XmlProcessingInstruction {
    std::string target;
    std::optional<std::string> data;
    bool operator==(const XmlProcessingInstruction&) const = default;
};

// One child of an element. It is a std::variant (the kinds in this order:
// element, comment, CDATA, text, processing instruction), so std::get,
// std::get_if, std::holds_alternative and std::visit work on it directly.
struct XmlNode : std::variant<XmlElement, XmlComment, XmlCData, XmlText, XmlProcessingInstruction> {
    using variant::variant;
};

// The element held by `node`, or nullptr for the other kinds.
inline XmlElement* as_element(XmlNode& node) { return std::get_if<XmlElement>(&node); }
inline const XmlElement* as_element(const XmlNode& node) { return std::get_if<XmlElement>(&node); }
inline bool is_element(const XmlNode& node) { return std::holds_alternative<XmlElement>(node); }

}  // namespace krelo::svg
