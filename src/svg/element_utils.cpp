#include "svg/element_utils.h"

#include <algorithm>

#include "base/white_space.h"
#include "base/ascii.h"

namespace krelo::svg {
namespace {

void collect_into(XmlElement& element, std::vector<XmlElement*>& out) {
    out.push_back(&element);
    for (XmlNode& child : element.children) {
        if (XmlElement* sub = as_element(child)) collect_into(*sub, out);
    }
}

void collect_into(const XmlElement& element, std::vector<const XmlElement*>& out) {
    out.push_back(&element);
    for (const XmlNode& child : element.children) {
        if (const XmlElement* sub = as_element(child)) collect_into(*sub, out);
    }
}

void append_text_of(const XmlElement& element, std::string& out) {
    for (const XmlNode& child : element.children) {
        if (const auto* text = std::get_if<XmlText>(&child)) {
            out += text->text;
        } else if (const auto* cdata = std::get_if<XmlCData>(&child)) {
            out += cdata->text;
        } else if (const XmlElement* sub = as_element(child)) {
            append_text_of(*sub, out);
        }
    }
}

// Removes runs of double quotes and apostrophes from both ends.
std::string_view strip_quotes(std::string_view text) {
    auto is_quote = [](char c) { return c == '"' || c == '\''; };
    while (!text.empty() && is_quote(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_quote(text.back())) text.remove_suffix(1);
    return text;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::string_view local_name(std::string_view name) {
    if (std::size_t brace = name.rfind('}'); brace != std::string_view::npos) name.remove_prefix(brace + 1);
    if (std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name;
}

bool attr_local_name_is(std::string_view key, std::string_view local) { return local_name(key) == local; }

std::optional<std::string_view> get_attr_local(const XmlElement& element, std::string_view local) {
    for (const StringMapEntry& attribute : element.attributes) {
        if (attr_local_name_is(attribute.name, local)) return std::string_view(attribute.value);
    }
    return std::nullopt;
}

void set_attr(XmlElement& element, std::string_view key, std::string value) {
    element.attributes.set(key, std::move(value));
}

bool remove_attr(XmlElement& element, std::string_view key) { return element.attributes.remove(key); }

void remove_attrs_matching(XmlElement& element, std::string_view local) {
    element.attributes.remove_if(
        [local](const StringMapEntry& attribute) { return attr_local_name_is(attribute.name, local); });
}

std::string escape_attr_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

StyleMap parse_style_declarations(std::optional<std::string_view> style_text) {
    StyleMap styles;
    if (!style_text) return styles;
    std::string_view rest = *style_text;
    while (true) {
        std::size_t semicolon = rest.find(';');
        std::string_view piece = rest.substr(0, semicolon);
        if (std::size_t colon = piece.find(':'); colon != std::string_view::npos) {
            styles.set(trim_white_space(piece.substr(0, colon)), std::string(trim_white_space(piece.substr(colon + 1))));
        }
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    return styles;
}

std::string style_map_to_text(const StyleMap& styles) {
    std::vector<const StringMapEntry*> sorted;
    sorted.reserve(styles.size());
    for (const StringMapEntry& entry : styles) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const StringMapEntry* a, const StringMapEntry* b) { return a->name < b->name; });
    std::string out;
    bool first = true;
    for (const StringMapEntry* entry : sorted) {
        if (!first) out += ';';
        first = false;
        out += entry->name;
        out += ':';
        out += entry->value;
    }
    return out;
}

std::string element_text(const XmlElement& element) {
    std::string out;
    append_text_of(element, out);
    return out;
}

std::vector<XmlElement*> collect_descendant_elements(XmlElement& element) {
    std::vector<XmlElement*> out;
    collect_into(element, out);
    return out;
}

std::vector<const XmlElement*> collect_descendant_elements(const XmlElement& element) {
    std::vector<const XmlElement*> out;
    collect_into(element, out);
    return out;
}

bool is_unsafe_url_value(std::string_view value, bool remove_external_refs, bool allow_data_images) {
    const std::string v = ascii_lower(strip_quotes(trim_white_space(value)));
    if (contains(v, "javascript:") || contains(v, "vbscript:") || contains(v, "expression(")) return true;
    if (v.starts_with("data:")) {
        if (!allow_data_images || !v.starts_with("data:image/")) return true;
    }
    if (!remove_external_refs) return false;
    return v.starts_with("http:") || v.starts_with("https:") || v.starts_with("//") || contains(v, "url(http:") ||
           contains(v, "url(https:") || contains(v, "url(//");
}

std::vector<std::string> split_quoted_list(std::span<const std::string_view> pieces) {
    std::vector<std::string> out;
    for (std::string_view piece : pieces) {
        std::string_view cleaned = strip_quotes(trim_white_space(piece));
        if (!cleaned.empty()) out.emplace_back(cleaned);
    }
    return out;
}

}  // namespace krelo::svg
