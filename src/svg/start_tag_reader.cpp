#include "svg/start_tag_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace krelo {
namespace {

// Attribute counts above this get hash indexes instead of linear scans.
constexpr std::size_t kLinearLimit = 16;

// A qualified name split at its colon.
struct QualifiedName {
    std::string_view prefix;  // empty when there is none
    std::string_view local;
};

// Splits `name`; none when it is not a qualified name (an empty prefix or
// local part, or a second colon).
std::optional<QualifiedName> split_qualified_name(std::string_view name) {
    std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return QualifiedName{{}, name};
    if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return QualifiedName{name.substr(0, colon), name.substr(colon + 1)};
}

bool is_declaration(std::string_view name) {
    return name.starts_with("xmlns") && (name.size() == 5 || name[5] == ':');
}

// Whether a declaration of `prefix` (empty: the default) as `uri` may stand.
XML_Error check_declaration(std::string_view prefix, std::string_view uri) {
    if (prefix == "xmlns") return XML_ERROR_RESERVED_PREFIX_XMLNS;
    if (prefix == "xml") return uri == kXmlNamespaceUri ? XML_ERROR_NONE : XML_ERROR_RESERVED_PREFIX_XML;
    if (uri == kXmlNamespaceUri || uri == kXmlnsNamespaceUri) return XML_ERROR_RESERVED_NAMESPACE_URI;
    if (!prefix.empty() && uri.empty()) return XML_ERROR_UNDECLARING_PREFIX;
    return XML_ERROR_NONE;
}

// The URI bound to a non-empty `prefix`, or none when it is unbound.
std::optional<std::string_view> bound_uri(const NamespaceBindings* scope, std::string_view prefix) {
    if (prefix == "xml") return kXmlNamespaceUri;
    if (!scope) return std::nullopt;
    auto it = scope->find(prefix);
    if (it == scope->end() || it->second.empty()) return std::nullopt;
    return std::string_view(it->second);
}

NamespaceBindings builtin_bindings() {
    NamespaceBindings bindings;
    bindings.emplace("", "");
    bindings.emplace("xml", std::string(kXmlNamespaceUri));
    bindings.emplace("xmlns", std::string(kXmlnsNamespaceUri));
    return bindings;
}

// The element's bindings: the parent's (shared) when the tag declares
// nothing, else a new map with the declarations applied.
XML_Error apply_declarations(const XML_Char** attributes, const std::shared_ptr<const NamespaceBindings>& parent,
                             XmlElement& element) {
    std::shared_ptr<NamespaceBindings> scope;
    for (const XML_Char** a = attributes; *a; a += 2) {
        std::string_view name(a[0]);
        if (!is_declaration(name)) continue;
        std::string_view prefix = name.size() == 5 ? std::string_view() : name.substr(6);
        if (name.size() > 5 && (prefix.empty() || prefix.find(':') != std::string_view::npos)) return XML_ERROR_SYNTAX;
        std::string_view uri(a[1]);
        if (XML_Error error = check_declaration(prefix, uri); error != XML_ERROR_NONE) return error;
        if (!scope) scope = std::make_shared<NamespaceBindings>(parent ? *parent : builtin_bindings());
        (*scope)[std::string(prefix)] = std::string(uri);
    }
    if (scope) {
        element.namespaces = std::move(scope);
    } else {
        element.namespaces = parent;
    }
    return XML_ERROR_NONE;
}

// Keys the attributes by local name after checking their prefixes; the slow
// path for tags that hold a prefixed attribute.
XML_Error read_prefixed_attributes(const XML_Char** attributes, std::size_t count, XmlElement& element) {
    const NamespaceBindings* scope = element.namespaces.get();
    bool indexed = count > kLinearLimit;
    std::unordered_map<std::string_view, std::size_t> slot_of;  // local name -> slot, when indexed
    std::vector<std::pair<std::string_view, std::string_view>> expanded;  // (uri, local) of prefixed ones
    std::unordered_set<std::string> expanded_index;                       // "uri\x01local", when indexed
    std::vector<StringMapEntry> entries;
    entries.reserve(count);
    for (const XML_Char** a = attributes; *a; a += 2) {
        std::string_view name(a[0]);
        if (is_declaration(name)) continue;
        std::optional<QualifiedName> parts = split_qualified_name(name);
        if (!parts) return XML_ERROR_SYNTAX;
        if (!parts->prefix.empty()) {
            std::optional<std::string_view> uri = bound_uri(scope, parts->prefix);
            if (!uri) return XML_ERROR_UNBOUND_PREFIX;
            bool repeated;
            if (indexed) {
                std::string key(*uri);
                key += '\x01';
                key += parts->local;
                repeated = !expanded_index.insert(std::move(key)).second;
            } else {
                repeated = std::find(expanded.begin(), expanded.end(), std::pair(*uri, parts->local)) != expanded.end();
                expanded.emplace_back(*uri, parts->local);
            }
            if (repeated) return XML_ERROR_DUPLICATE_ATTRIBUTE;
        }
        std::size_t slot = entries.size();
        if (indexed) {
            slot = slot_of.emplace(parts->local, entries.size()).first->second;
        } else {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].name == parts->local) slot = i;
            }
        }
        if (slot == entries.size()) {
            entries.push_back(StringMapEntry{std::string(parts->local), a[1]});
        } else {
            entries[slot].value = a[1];
        }
    }
    for (StringMapEntry& entry : entries) {
        element.attributes.append_unchecked(std::move(entry.name), std::move(entry.value));
    }
    return XML_ERROR_NONE;
}

}  // namespace

XML_Error read_start_tag(const XML_Char* qualified_name, const XML_Char** attributes,
                         const std::shared_ptr<const NamespaceBindings>& parent_scope, XmlElement& element) {
    std::size_t count = 0;
    bool any_declaration = false;
    bool any_prefixed = false;
    for (const XML_Char** a = attributes; *a; a += 2) {
        ++count;
        if (is_declaration(a[0])) {
            any_declaration = true;
        } else if (std::strchr(a[0], ':')) {
            any_prefixed = true;
        }
    }
    if (any_declaration) {
        if (XML_Error error = apply_declarations(attributes, parent_scope, element); error != XML_ERROR_NONE) {
            return error;
        }
    } else {
        element.namespaces = parent_scope;
    }

    std::optional<QualifiedName> name = split_qualified_name(qualified_name);
    if (!name) return XML_ERROR_SYNTAX;
    element.name.assign(name->local);
    if (!name->prefix.empty()) {
        if (!bound_uri(element.namespaces.get(), name->prefix)) return XML_ERROR_UNBOUND_PREFIX;
        element.prefix.emplace(name->prefix);
    }

    if (count == 0) return XML_ERROR_NONE;
    element.attributes.reserve(count);
    if (any_prefixed) return read_prefixed_attributes(attributes, count, element);
    // Expat refused repeated names, and without prefixes names are keys.
    for (const XML_Char** a = attributes; *a; a += 2) {
        if (!any_declaration || !is_declaration(a[0])) element.attributes.append_unchecked(a[0], a[1]);
    }
    return XML_ERROR_NONE;
}

}  // namespace krelo
