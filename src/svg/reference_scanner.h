#pragma once
// The reference scanner: where a document refers to an element by its id.
//
// Three forms are references:
//   - an `href` attribute (plain, or an XLink href: svg_attr_name) whose
//     value begins with "#": the rest of the value is the id;
//   - "url(#id)" inside the value of any attribute SVG reads (presentation
//     attributes such as fill, clip-path, marker-start, the `style`
//     attribute, ...; not one of another namespace), read as CSS reads it
//     (css_tokenizer.h): an unquoted url(...) token or "url(" with one
//     string inside, whose URL, escapes decoded, is "#" and the id
//     ("url(#\6c ong)" refers to "long"; "url(" in any letter case or
//     escaped; an unclosed one at the end of the text counts, as a browser
//     closes it there);
//   - the same inside the text of a `style` element (its Text and CDATA
//     children joined, style_sheet_text, so a reference may span them).
// Nothing else counts: CSS selectors such as "#id { }" select, they do not
// refer, and SMIL timing values ("id.end") are not looked at.
//
// Results hold pointers to the tree's elements and views of its attribute
// keys: valid until the tree changes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svg/xml_tree.h"

namespace krelo::svg {

// One "url(#id)" inside a text. Invariant: start <= id_start <= id_end <=
// end <= the text's size; text.substr(start, end - start) is the whole
// "url(...)" and text.substr(id_start, id_end - id_start) the id as written
// (escapes included; the "#" before it excluded); `id` is that id decoded,
// never empty.
struct UrlReference {
    std::size_t start = 0;     // offset of "url("
    std::size_t end = 0;       // offset just after ")", or the text's end
    std::size_t id_start = 0;  // where the written id begins
    std::string id;
};

// Every "url(#id)" of `text`, in text order.
std::vector<UrlReference> find_url_references(std::string_view text);

// The id that an href value refers to: the text after a leading "#"; none
// when the value does not begin with "#" or nothing follows it.
std::optional<std::string_view> href_fragment(std::string_view value);

enum class ReferenceKind : unsigned char {
    Href,           // an href / XLink href value "#id"
    AttributeUrl,   // url(#id) in an attribute value
    StyleSheetUrl,  // url(#id) in the text of a style element
};

// One reference found in a tree.
struct IdReference {
    std::string id;
    ReferenceKind kind = ReferenceKind::Href;
    const XmlElement* element = nullptr;  // the element holding the reference
    std::string_view attribute;     // the attribute key; empty for StyleSheetUrl
};

// Every reference of the tree, in document order (per element: its
// attributes in map order, then, for a style element, its text).
std::vector<IdReference> scan_references(const XmlElement& root);

}  // namespace krelo::svg
