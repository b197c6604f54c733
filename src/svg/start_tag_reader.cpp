#include "svg/start_tag_reader.h"

#include <cstring>
#include <string>
#include <string_view>

namespace krelo::svg {
namespace {

// An expat name split at its separators.
struct ExpatName {
    std::string_view local;
    std::string_view prefix;  // empty when the source wrote none
};

ExpatName split_expat_name(const XML_Char* raw) {
    std::string_view name(raw);
    std::size_t first = name.find(kExpatNameSeparator);
    if (first == std::string_view::npos) return ExpatName{name, {}};
    std::string_view rest = name.substr(first + 1);
    std::size_t second = rest.find(kExpatNameSeparator);
    if (second == std::string_view::npos) return ExpatName{rest, {}};
    return ExpatName{rest.substr(0, second), rest.substr(second + 1)};
}

// The key of an attribute: its name as the source wrote it, "prefix:local"
// or "local".
std::string attribute_key(const XML_Char* raw) {
    ExpatName parts = split_expat_name(raw);
    if (parts.prefix.empty()) return std::string(parts.local);
    std::string key;
    key.reserve(parts.prefix.size() + 1 + parts.local.size());
    key += parts.prefix;
    key += ':';
    key += parts.local;
    return key;
}

}  // namespace

std::shared_ptr<NamespaceBindings> new_scope(const NamespaceBindings* parent) {
    if (parent) return std::make_shared<NamespaceBindings>(*parent);
    auto scope = std::make_shared<NamespaceBindings>();
    scope->emplace("", "");
    scope->emplace("xml", kXmlNamespaceUri);
    scope->emplace("xmlns", kXmlnsNamespaceUri);
    return scope;
}

void read_start_tag(const XML_Char* name, const XML_Char** attributes, XmlElement& element) {
    ExpatName parts = split_expat_name(name);
    element.name.assign(parts.local);
    if (!parts.prefix.empty()) element.prefix.emplace(parts.prefix);

    if (!*attributes) return;
    std::size_t count = 0;
    for (const XML_Char** a = attributes; *a; a += 2) ++count;
    element.attributes.reserve(count);
    // Expat refused repeated names, both as written and once resolved (two
    // prefixes bound to one URI before the same local name), so the names
    // as written are distinct keys.
    for (const XML_Char** a = attributes; *a; a += 2) {
        if (std::strchr(a[0], kExpatNameSeparator)) {
            element.attributes.append_unchecked(attribute_key(a[0]), a[1]);
        } else {
            element.attributes.append_unchecked(a[0], a[1]);
        }
    }
}

}  // namespace krelo::svg
