#include "svg/element_utils.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/data_url_content.h"
#include "svg/tree_walker.h"
#include "svg/url_reading.h"

namespace krelo::svg {
namespace {

// The elements of the walk from `root` in its order. The visitor edits
// nothing, so the pointers stay valid after the walk.
template <class Element, class Context>
std::vector<Element*> collect_walked(Element& root) {
    std::vector<Element*> out;
    walk_tree(root, [&out](Element& element, const Context&) {
        out.push_back(&element);
        return WalkAction::Keep;
    });
    return out;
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

std::string element_text(const XmlElement& element) {
    std::string out;
    append_text_of(element, out);
    return out;
}

std::string style_sheet_text(const XmlElement& style) {
    std::string out;
    for (const XmlNode& child : style.children) {
        if (const auto* text = std::get_if<XmlText>(&child)) out += text->text;
        if (const auto* cdata = std::get_if<XmlCData>(&child)) out += cdata->text;
    }
    return out;
}

std::vector<XmlElement*> collect_descendant_elements(XmlElement& element) {
    return collect_walked<XmlElement, WalkContext>(element);
}

std::vector<const XmlElement*> collect_descendant_elements(const XmlElement& element) {
    return collect_walked<const XmlElement, ReadWalkContext>(element);
}

namespace {

// Data URLs inside data URLs are judged this many levels deep; a deeper one
// that needs judging is taken for unsafe.
constexpr int kMaxDataUrlDepth = 4;

bool is_unsafe_value_at(std::string_view value, UrlSafetyFlags flags, int depth);

// True when a data URL in `reading` that a browser reads as a sheet or a
// document (data_url_content.h) carries unsafe content, judged as a value
// `depth` levels down; or is too long or too deep to judge.
bool carries_unsafe_document(std::string_view reading, UrlSafetyFlags flags, int depth) {
    if (!reading_contains(reading, "data:")) return false;
    for (const DataUrlContent& content : data_urls_read_as_documents(reading)) {
        if (content.too_long || depth >= kMaxDataUrlDepth) return true;
        if (is_unsafe_value_at(content.decoded, flags, depth + 1)) return true;
    }
    return false;
}

// One reading (url_reading.h) judged by the rules of is_unsafe_url_value,
// `depth` data URLs down.
bool is_unsafe_reading(std::string_view v, UrlSafetyFlags flags, int depth) {
    if (reading_contains(v, "javascript:") || reading_contains(v, "vbscript:") || reading_contains(v, "expression(")) {
        return true;
    }
    if (reading_starts_with(v, "data:")) {
        if (!flags.allow_data_images || !reading_starts_with(v, "data:image/") || reading_starts_with(v, "data:image/svg")) {
            return true;
        }
    }
    if (carries_unsafe_document(v, flags, depth)) return true;
    if (!flags.remove_external_refs) return false;
    return names_external_url(v) || loads_external_url(v);
}

bool is_unsafe_value_at(std::string_view value, UrlSafetyFlags flags, int depth) {
    for (const std::string& reading : url_readings(value)) {
        if (is_unsafe_reading(reading, flags, depth)) return true;
    }
    return false;
}

}  // namespace

bool is_unsafe_url_value(std::string_view value, UrlSafetyFlags flags) { return is_unsafe_value_at(value, flags, 0); }

bool is_unsafe_image_source(std::string_view value, UrlSafetyFlags flags) {
    for (const std::string& reading : url_readings(value)) {
        // A picture cannot run script, whatever its data holds.
        if (flags.allow_data_images && is_picture_data_url(reading)) continue;
        if (is_unsafe_reading(reading, flags, 0)) return true;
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
