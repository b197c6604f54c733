/*
 * Small helpers that other passes use on the XML tree: setting and removing attributes, escaping
 * text for a double-quoted attribute value, splitting blank-separated and quoted lists, and
 * gathering an element's text. collect_descendant_elements runs walk_tree with a visitor that only
 * records each element and keeps it, so the pointers stay usable while the tree is not edited.
 * element_text descends into child elements, while style_sheet_text reads only the style element's
 * direct text and CDATA children.
 */
#include "svg/element_utils.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/qualified_names.h"
#include "svg/tree_walker.h"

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

// Appends text and CDATA at every depth in document order; other node kinds add nothing.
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
    while (!text.empty() && is_css_quote(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_css_quote(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void set_attr(XmlElement& element, std::string_view key, std::string value) {
    element.attributes.set(key, std::move(value));
}

bool remove_attr(XmlElement& element, std::string_view key) { return element.attributes.remove(key); }

bool is_xlink_href(const XmlElement& element, std::string_view key) {
    // The suffix first: it rules out nearly every key without a map lookup.
    return key.ends_with(":href") && has_xlink_prefix(element, key);
}

void remove_attrs_matching(XmlElement& element, std::string_view name) {
    element.attributes.remove_if(
        [&element, name](const StringMapEntry& attribute) { return is_svg_attr(element, attribute.name, name); });
}

// Apostrophes are left as they are, so the result is only safe inside double quotes; tab, newline
// and carriage return become character references so XML attribute-value normalization on reparse
// does not turn them into spaces. For example, a"b<c gives a&quot;b&lt;c.
std::string escape_attr_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#xA;"; break;
            case '\r': out += "&#xD;"; break;
            default: out += c;
        }
    }
    return out;
}

std::vector<std::string_view> split_at_css_blanks(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    // Each round skips a run of blanks, then takes the non-blank run after it; the emptiness check
    // keeps trailing blanks from adding an empty piece, so "  a  b " gives ["a", "b"] and
    // all-blank input gives none.
    while (at < text.size()) {
        while (at < text.size() && is_css_blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !is_css_blank(text[at])) ++at;
        if (at > start) pieces.push_back(text.substr(start, at - start));
    }
    return pieces;
}

std::string element_text(const XmlElement& element) {
    std::string out;
    append_text_of(element, out);
    return out;
}

bool is_style_element(const XmlElement& element) { return equals_ignoring_ascii_case(local_name(element.name), "style"); }

// Unlike element_text, text inside a nested child element is left out.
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

std::vector<std::string> split_quoted_list(std::span<const std::string_view> pieces) {
    std::vector<std::string> out;
    for (std::string_view piece : pieces) {
        // White space is trimmed before the quotes are stripped, so "' Arial '" keeps its inner
        // spaces as " Arial "; a piece that ends up empty, such as " \"\" ", is dropped.
        std::string_view cleaned = strip_quotes(trim_white_space(piece));
        if (!cleaned.empty()) out.emplace_back(cleaned);
    }
    return out;
}

}  // namespace krelo::svg
