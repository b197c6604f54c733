#pragma once
// Small operations on elements and on attribute and style texts that most
// document features share: names, attribute lookup by local name, style
// declarations, escaping, element text, tree walks and the unsafe-value
// test. None of them fails or keeps state.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "svg/css_declarations.h"
#include "svg/ordered_string_map.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// The local part of a name: the text after the last "}", then after the
// last ":" ("{uri}xlink:href" -> "href", "svg" -> "svg", "a:" -> "").
// A view into `name`. Passes ask it for every attribute of every element,
// so it is inline: one backward scan for whichever of "}" and ":" comes last
// (a ":" before the last "}" lies in the part that "}" cuts off anyway).
inline std::string_view local_name(std::string_view name) {
    for (std::size_t at = name.size(); at-- > 0;) {
        if (name[at] == ':' || name[at] == '}') return name.substr(at + 1);
    }
    return name;
}

// True when local_name(key) is exactly `local`.
inline bool attr_local_name_is(std::string_view key, std::string_view local) {
    // The local name is a suffix of the key: only a key that ends with
    // `local` needs the scan.
    return key.ends_with(local) && local_name(key).size() == local.size();
}

// The attribute found by local name `local`: the one whose key is exactly
// `local` when the element has one, else the first, in map order, whose
// key's local name is `local` ("xlink:href" for "href"); nullptr when there
// is none. A plain key wins over qualified ones because it is the one a
// renderer reads: SVG's own attributes have no prefix, and SVG 2 prefers
// `href` to `xlink:href`, so a foreign or editor attribute such as
// "sodipodi:cx" never shadows `cx`. A request with a prefix never matches.
// The pointer is valid until the element's attributes change.
inline const StringMapEntry* find_attr_local(const XmlElement& element, std::string_view local) {
    const StringMapEntry* qualified = nullptr;
    for (const StringMapEntry& attribute : element.attributes) {
        if (!attr_local_name_is(attribute.name, local)) continue;
        if (attribute.name.size() == local.size()) return &attribute;
        if (qualified == nullptr) qualified = &attribute;
    }
    return qualified;
}

// The value of find_attr_local; none when there is no such attribute. The
// view is valid until the element's attributes change.
inline std::optional<std::string_view> get_attr_local(const XmlElement& element, std::string_view local) {
    const StringMapEntry* attribute = find_attr_local(element, local);
    if (attribute == nullptr) return std::nullopt;
    return std::string_view(attribute->value);
}

// Sets attribute `key` exactly as given: replaces the value in place when
// the key exists, else appends it.
void set_attr(XmlElement& element, std::string_view key, std::string value);

// Removes the attribute of exactly `key`; false when there was none.
bool remove_attr(XmlElement& element, std::string_view key);

// Removes every attribute whose key's local name is exactly `local`
// (so "href" removes both "href" and "xlink:href"); others keep their order.
void remove_attrs_matching(XmlElement& element, std::string_view local);

// Escapes text for a double-quoted attribute value in markup built as text:
// "&" -> "&amp;", '"' -> "&quot;", "<" -> "&lt;", ">" -> "&gt;" (every
// ampersand, also one that begins a reference). Apostrophes and line breaks
// stay.
std::string escape_attr_text(std::string_view text);

// CSS's white space: space, tab, line feed, carriage return, form feed.
inline bool is_css_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The pieces of `text` between runs of CSS white space, none empty (the
// class names of a class attribute, the channels of "rgb(1 2 3)").
std::vector<std::string_view> split_at_css_blanks(std::string_view text);

// Decodes the CSS escape whose backslash stands right before `at` (which
// must be inside `text`) and appends it to `out` as UTF-8: one to six hex
// digits and one optional CSS blank give that code point (U+FFFD for zero,
// surrogates and values beyond Unicode); any other character stands for
// itself. Returns the offset just after the escape.
std::size_t decode_css_escape(std::string_view text, std::size_t at, std::string& out);

// The concatenated text and CDATA of the element's subtree in document
// order (comments and PIs contribute nothing; nothing trimmed or inserted).
std::string element_text(const XmlElement& element);

// The text of a style element as a style sheet: its Text and CDATA
// children joined in order (a reference may run from one into the next).
// Text inside child elements is not part of it, as browsers read a sheet.
std::string style_sheet_text(const XmlElement& style);

// The element itself, then every descendant element, depth-first pre-order.
// The pointers live no longer than the tree and its current shape.
std::vector<XmlElement*> collect_descendant_elements(XmlElement& element);
std::vector<const XmlElement*> collect_descendant_elements(const XmlElement& element);

// How strictly is_unsafe_url_value and is_unsafe_image_source judge:
// `remove_external_refs` makes external resources unsafe too,
// `allow_data_images` lets image data URLs pass. The defaults are the
// validator's and the sanitizer's defaults.
struct UrlSafetyFlags {
    bool remove_external_refs = false;
    bool allow_data_images = true;
};

// True when a URL-like attribute or style value is unsafe. The value is
// judged in both of the readings of url_reading.h (as written, and as CSS
// with escapes decoded and comments dropped; tabs and line breaks dropped,
// ends trimmed of blanks, controls and quotes), and it is unsafe when either
// reading, compared without regard to ASCII case, contains "javascript:",
// "vbscript:" or "expression("; or is a "data:" value other than an allowed
// image ("data:image/...", but never "data:image/svg...", which runs as a
// document where a link, frame or use element loads it); or holds a data
// URL that a browser reads as a style sheet or a document
// (data_url_content.h) whose decoded content is unsafe by these same rules,
// data URLs inside it judged in turn up to four levels down (a deeper one,
// or one longer than kMaxJudgedDataUrlBytes, is unsafe); or, with
// `remove_external_refs`, names an external resource ("http:", "https:",
// "//", a backslash read as a slash) or loads one by "url(", "@import" or a
// quoted string, blanks and quotes between them allowed.
bool is_unsafe_url_value(std::string_view value, UrlSafetyFlags flags);

// The same test for the source of a picture (an image or feImage element's
// href): a browser shows what it loads only as a picture, which runs no
// script, so with `allow_data_images` every data URL that holds a picture
// is safe, "data:image/svg+xml" included, and so is one without a media
// type or with "application/octet-stream" whose data is a PNG, JPEG, GIF or
// WebP image. Everything else is judged as by is_unsafe_url_value.
bool is_unsafe_image_source(std::string_view value, UrlSafetyFlags flags);

// Cleans pieces the caller split: each trimmed of Unicode White_Space, then
// of surrounding double quotes and apostrophes; empty results dropped.
std::vector<std::string> split_quoted_list(std::span<const std::string_view> pieces);

}  // namespace krelo::svg
