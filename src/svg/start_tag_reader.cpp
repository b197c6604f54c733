#include "svg/start_tag_reader.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace krelo::svg {
namespace {

// Attribute counts above this get a hash index instead of linear scans
// while keying attributes by local name.
constexpr std::size_t kLinearLimit = 16;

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

// Keys every attribute by its local name; the path for tags that hold a
// namespaced attribute, whose local name may repeat another's.
void read_namespaced_attributes(const XML_Char** attributes, std::size_t count, XmlAttributes& out) {
    out.clear();
    if (count <= kLinearLimit) {
        for (const XML_Char** a = attributes; *a; a += 2) out.set(split_expat_name(a[0]).local, a[1]);
        return;
    }
    // Keys are views of expat's names, which stay valid throughout the call.
    std::unordered_map<std::string_view, std::size_t> slot_of;
    slot_of.reserve(count);
    std::vector<StringMapEntry> entries;
    entries.reserve(count);
    for (const XML_Char** a = attributes; *a; a += 2) {
        std::string_view local = split_expat_name(a[0]).local;
        auto [it, inserted] = slot_of.emplace(local, entries.size());
        if (inserted) {
            entries.push_back(StringMapEntry{std::string(local), a[1]});
        } else {
            entries[it->second].value = a[1];
        }
    }
    for (StringMapEntry& entry : entries) out.append_unchecked(std::move(entry.name), std::move(entry.value));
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
    // Expat refused repeated names, so plain names are keys as they are;
    // the first namespaced one switches to keying by local name.
    for (const XML_Char** a = attributes; *a; a += 2) {
        if (std::strchr(a[0], kExpatNameSeparator)) {
            read_namespaced_attributes(attributes, count, element.attributes);
            return;
        }
        element.attributes.append_unchecked(a[0], a[1]);
    }
}

}  // namespace krelo::svg
