/*
 * Reads what a prefixed name means at an element by looking its prefix up in the element's
 * namespace bindings, and sorts namespaces into a renderer's and an editor's by matching editor
 * words against the URI and the prefix. is_editor_element_name and has_editor_prefix both pass
 * their prefix and URI to is_editor_namespace. drop_unused_bindings walks the tree twice: once to
 * collect every prefix in use, then again to prune and reassign each element's bindings.
 */
#include "svg/qualified_names.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "svg/tree_walker.h"

namespace krelo::svg {
namespace {

// A plain substring search, so a word matches anywhere inside the text, case-sensitively.
bool contains_word(std::string_view text, std::span<const std::string_view> words) {
    for (std::string_view word : words) {
        if (text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

bool is_builtin_prefix(std::string_view prefix) { return prefix == "xml" || prefix == "xmlns"; }

using PrefixSet = std::set<std::string, std::less<>>;

// The prefixes that element names and attribute keys of the tree use.
PrefixSet used_prefixes(const XmlElement& root) {
    PrefixSet used;
    walk_tree(root, [&used](const XmlElement& element, const ReadWalkContext&) {
        if (element.prefix && !element.prefix->empty()) used.emplace(*element.prefix);
        for (const StringMapEntry& attribute : element.attributes) {
            if (std::string_view prefix = name_prefix(attribute.name); !prefix.empty()) used.emplace(prefix);
        }
        return WalkAction::Keep;
    });
    return used;
}

}  // namespace

std::optional<std::string_view> prefix_binding(const XmlElement& element, std::string_view prefix) {
    if (prefix.empty()) return std::nullopt;
    // "xml" is answered before the element's bindings are consulted, so it resolves even on an
    // element that has none.
    if (prefix == "xml") return kXmlNamespaceUri;
    if (!element.namespaces) return std::nullopt;
    auto it = element.namespaces->find(prefix);
    if (it == element.namespaces->end()) return std::nullopt;
    return std::string_view(it->second);
}

bool is_rendered_namespace(std::string_view uri) {
    return uri == kSvgNamespaceUri || uri == kXlinkNamespaceUri || uri == kXmlNamespaceUri ||
           uri == kXhtmlNamespaceUri;
}

bool is_editor_namespace(std::string_view prefix, std::optional<std::string_view> uri,
                         std::span<const std::string_view> editor_words) {
    // A URI match decides whatever the prefix: an empty prefix or "svg" bound to a URI holding an
    // editor word still counts as an editor's.
    if (uri && contains_word(*uri, editor_words)) return true;
    if (prefix.empty() || is_builtin_prefix(prefix) || !contains_word(prefix, editor_words)) return false;
    // An unbound prefix holding an editor word counts as an editor's; the same prefix bound to SVG
    // does not.
    return !uri || !is_rendered_namespace(*uri);
}

bool is_editor_element_name(const XmlElement& element, std::span<const std::string_view> editor_words) {
    const std::string_view prefix = element.prefix ? std::string_view(*element.prefix) : std::string_view();
    return is_editor_namespace(prefix, element.namespace_uri(), editor_words);
}

bool has_editor_prefix(const XmlElement& element, std::string_view key,
                       std::span<const std::string_view> editor_words) {
    const std::string_view prefix = name_prefix(key);
    return !prefix.empty() && is_editor_namespace(prefix, prefix_binding(element, prefix), editor_words);
}

bool has_xlink_prefix(const XmlElement& element, std::string_view key) {
    // For an unprefixed key the binding is empty, and an empty optional never equals the XLink
    // URI, so the result is false.
    return prefix_binding(element, name_prefix(key)) == kXlinkNamespaceUri;
}

void drop_unused_bindings(XmlElement& root,
                          const std::function<bool(std::string_view prefix, std::string_view uri)>& droppable) {
    const PrefixSet used = used_prefixes(root);
    auto keeps = [&](const std::string& prefix, const std::string& uri) {
        // A binding survives if it is the default, built in, still used, or not droppable.
        return prefix.empty() || is_builtin_prefix(prefix) || used.contains(prefix) || !droppable(prefix, uri);
    };
    // Bindings are shared between elements: each distinct set is looked at,
    // and replaced, once.
    std::unordered_map<const NamespaceBindings*, std::shared_ptr<const NamespaceBindings>> replaced;
    walk_tree(root, [&](XmlElement& element, const WalkContext&) {
        if (!element.namespaces) return WalkAction::Keep;
        // The set's address is the key, so the first element to meet a set decides its replacement
        // for all elements sharing it.
        auto [slot, added] = replaced.try_emplace(element.namespaces.get());
        if (added) {
            slot->second = element.namespaces;
            NamespaceBindings kept;
            for (const auto& [prefix, uri] : *element.namespaces) {
                if (keeps(prefix, uri)) kept.emplace(prefix, uri);
            }
            // When nothing is dropped, the original pointer stays, so no copy is made.
            if (kept.size() != element.namespaces->size()) {
                slot->second = std::make_shared<const NamespaceBindings>(std::move(kept));
            }
        }
        // Runs for every element, including later sharers, so they all end up pointing at one set.
        element.namespaces = slot->second;
        return WalkAction::Keep;
    });
}

}  // namespace krelo::svg
