#include "svg/html_reading.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "svg/qualified_names.h"

namespace krelo::svg {
namespace {

constexpr std::array<std::string_view, 13> kVoidElements = {
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr",
};

constexpr std::array<std::string_view, 8> kRawTextElements = {
    "style", "script", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext",
};

// SVG's HTML integration points, and math, below which the reader reads HTML
// (or, inside math, may: see HtmlReading).
constexpr std::array<std::string_view, 4> kHtmlStarts = {"foreignobject", "desc", "title", "math"};

// True when the HTML reader reads the element's name as one of `lower_names`:
// it sees the name as written, so a prefixed name is none of them.
template <std::size_t N>
bool html_name_is_one_of(const XmlElement& element, const std::array<std::string_view, N>& lower_names) {
    if (element.prefix) return false;
    return std::ranges::any_of(lower_names,
                               [&element](std::string_view name) { return equals_ignoring_ascii_case(element.name, name); });
}

constexpr std::array<std::string_view, 10> kRawTextNames = {
    "style", "script", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext", "textarea", "title",
};

// The start tags at which an HTML reader leaves SVG or MathML content (font
// only with some attributes, kFontBreakoutAttributes).
constexpr std::array<std::string_view, 44> kBreakoutNames = {
    "b",    "big",  "blockquote", "body",    "br",   "center", "code", "dd",   "div",    "dl",   "dt",
    "em",   "embed", "h1",        "h2",      "h3",   "h4",     "h5",   "h6",   "head",   "hr",   "i",
    "img",  "li",   "listing",    "menu",    "meta", "nobr",   "ol",   "p",    "pre",    "ruby", "s",
    "small", "span", "strong",    "strike",  "sub",  "sup",    "table", "tt",  "u",      "ul",   "var",
};

constexpr std::array<std::string_view, 3> kFontBreakoutAttributes = {"color", "face", "size"};

constexpr std::array<std::string_view, 3> kSvgHtmlStarts = {"foreignobject", "desc", "title"};
constexpr std::array<std::string_view, 5> kMathHtmlStarts = {"mi", "mo", "mn", "ms", "mtext"};

bool starts_foreign_content(const XmlElement& element) {
    return !element.prefix && equals_ignoring_ascii_case(element.name, "svg");
}

}  // namespace

HtmlReading html_reading_of_children(const XmlElement& element, HtmlReading outer) {
    if (starts_foreign_content(element)) return HtmlReading::Foreign;
    if (html_name_is_one_of(element, kHtmlStarts)) return HtmlReading::Html;
    return outer;
}

bool needs_html_end_tag(const XmlElement& element, HtmlReading outer) {
    const bool read_as_html = (outer == HtmlReading::Html && !starts_foreign_content(element) &&
                               !(!element.prefix && equals_ignoring_ascii_case(element.name, "math"))) ||
                              element.namespace_uri() == kXhtmlNamespaceUri;
    return read_as_html && !html_name_is_one_of(element, kVoidElements);
}

bool has_html_raw_text_name(const XmlElement& element) { return html_name_is_one_of(element, kRawTextNames); }

bool breaks_out_of_foreign_content(const XmlElement& element) {
    if (element.prefix) return false;
    if (equals_ignoring_ascii_case(element.name, "font")) {
        return std::ranges::any_of(element.attributes, [](const StringMapEntry& attribute) {
            return std::ranges::any_of(kFontBreakoutAttributes, [&attribute](std::string_view name) {
                return equals_ignoring_ascii_case(attribute.name, name);
            });
        });
    }
    return std::ranges::any_of(kBreakoutNames, [&element](std::string_view name) {
        return equals_ignoring_ascii_case(element.name, name);
    });
}

ContentReading content_reading_of_children(const XmlElement& element, ContentReading outer) {
    if (starts_foreign_content(element)) return ContentReading::Svg;
    if (!element.prefix && equals_ignoring_ascii_case(element.name, "math")) return ContentReading::MathMl;
    if (outer == ContentReading::Svg && html_name_is_one_of(element, kSvgHtmlStarts)) return ContentReading::Html;
    if (outer == ContentReading::MathMl && html_name_is_one_of(element, kMathHtmlStarts)) return ContentReading::Html;
    return outer;
}

bool holds_html_raw_text(const XmlElement& element) { return html_name_is_one_of(element, kRawTextElements); }

bool never_closes_in_html(const XmlElement& element) {
    return !element.prefix && equals_ignoring_ascii_case(element.name, "plaintext");
}

}  // namespace krelo::svg
