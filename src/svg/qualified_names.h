#pragma once
// Names as the source wrote them. Attribute keys keep their prefixes
// (xml_tree.h), so what a prefixed attribute is, an XLink link or an editor's
// private data, is read from the prefix and the namespace it is bound to at
// the element. The namespace an editor keeps its data in is told apart from
// the namespaces a renderer reads, and bindings that nothing uses any more
// can be dropped once a pass has removed their last user.

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "svg/xml_tree.h"

namespace krelo::svg {

inline constexpr std::string_view kXlinkNamespaceUri = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kXhtmlNamespaceUri = "http://www.w3.org/1999/xhtml";

// The prefix of a qualified name: the text before its first ":" ("xlink" of
// "xlink:href"); empty for a name without one.
constexpr std::string_view name_prefix(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// The URI that `prefix` is bound to in the element's bindings (`xml` is
// always bound); none for the empty prefix and for a prefix not bound there.
std::optional<std::string_view> prefix_binding(const XmlElement& element, std::string_view prefix);

// True for the namespaces whose names a renderer reads: SVG, XLink, XML and
// XHTML. Their names are never an editor's, whatever prefix they go by.
bool is_rendered_namespace(std::string_view uri);

// True when a name written with `prefix`, bound to `uri` (none when
// unbound), is in an editor's namespace: the URI holds one of
// `editor_words`, or the prefix does and the namespace is none that a
// renderer reads. Words are matched case-sensitively. The empty prefix
// counts by its URI alone (an element in an editor's default namespace).
bool is_editor_namespace(std::string_view prefix, std::optional<std::string_view> uri,
                         std::span<const std::string_view> editor_words);

// True when the element's own name is in an editor's namespace.
bool is_editor_element_name(const XmlElement& element, std::span<const std::string_view> editor_words);

// True when attribute `key` of `element` is written with a prefix that puts
// it in an editor's namespace ("inkscape:label", "ns1:label" with ns1 bound
// to the Inkscape namespace).
bool has_editor_prefix(const XmlElement& element, std::string_view key,
                       std::span<const std::string_view> editor_words);

// True when attribute `key` of `element` is written with a prefix bound to
// the XLink namespace ("xlink:href", "x:href" with x bound to XLink).
bool has_xlink_prefix(const XmlElement& element, std::string_view key);

// Drops from the bindings of `root` and of every element below it each
// prefixed binding for which `droppable(prefix, uri)` holds and whose prefix
// no element name or attribute key of the tree uses any more; the default
// binding and `xml` and `xmlns` stay. Elements that shared one set of
// bindings still share one.
void drop_unused_bindings(XmlElement& root,
                          const std::function<bool(std::string_view prefix, std::string_view uri)>& droppable);

}  // namespace krelo::svg
