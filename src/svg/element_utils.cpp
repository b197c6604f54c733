#include "svg/element_utils.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/url_reading.h"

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

void append_code_point(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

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

std::vector<std::string_view> split_at_css_blanks(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_css_blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !is_css_blank(text[at])) ++at;
        if (at > start) pieces.push_back(text.substr(start, at - start));
    }
    return pieces;
}

std::size_t decode_css_escape(std::string_view text, std::size_t at, std::string& out) {
    if (!is_ascii_hex_digit(text[at])) {
        out += text[at];
        return at + 1;
    }
    unsigned long code = 0;
    for (std::size_t digits = 0; at < text.size() && digits < 6 && is_ascii_hex_digit(text[at]); ++digits, ++at) {
        code = code * 16 + static_cast<unsigned long>(ascii_hex_value(text[at]));
    }
    if (at < text.size() && is_css_blank(text[at])) ++at;  // one blank ends the escape
    append_code_point(out, code);
    return at;
}

std::vector<std::string_view> split_css_outside_nesting(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t piece_start = 0;
    std::size_t depth = 0;  // open parentheses and brackets
    char quote = 0;         // the open quote, 0 outside strings
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\') {
            ++at;  // the escaped character never opens, closes or splits
        } else if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (depth > 0) --depth;
        } else if (c == separator && depth == 0) {
            pieces.push_back(text.substr(piece_start, at - piece_start));
            piece_start = at + 1;
        }
    }
    pieces.push_back(text.substr(std::min(piece_start, text.size())));
    return pieces;
}

StyleMap parse_style_declarations(std::optional<std::string_view> style_text) {
    StyleMap styles;
    if (!style_text) return styles;
    for (std::string_view piece : split_css_outside_nesting(*style_text, ';')) {
        if (std::size_t colon = piece.find(':'); colon != std::string_view::npos) {
            styles.set(trim_white_space(piece.substr(0, colon)), std::string(trim_white_space(piece.substr(colon + 1))));
        }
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

namespace {

// One reading (url_reading.h) judged by the rules of is_unsafe_url_value.
bool is_unsafe_reading(std::string_view v, UrlSafetyFlags flags) {
    if (reading_contains(v, "javascript:") || reading_contains(v, "vbscript:") || reading_contains(v, "expression(")) {
        return true;
    }
    if (reading_starts_with(v, "data:")) {
        if (!flags.allow_data_images || !reading_starts_with(v, "data:image/") || reading_starts_with(v, "data:image/svg")) {
            return true;
        }
    }
    if (!flags.remove_external_refs) return false;
    return names_external_url(v) || loads_external_url(v);
}

}  // namespace

bool is_unsafe_url_value(std::string_view value, UrlSafetyFlags flags) {
    for (const std::string& reading : url_readings(value)) {
        if (is_unsafe_reading(reading, flags)) return true;
    }
    return false;
}

bool is_unsafe_image_source(std::string_view value, UrlSafetyFlags flags) {
    for (const std::string& reading : url_readings(value)) {
        // A picture cannot run script, whatever its data holds.
        if (flags.allow_data_images && is_picture_data_url(reading)) continue;
        if (is_unsafe_reading(reading, flags)) return true;
    }
    return false;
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
