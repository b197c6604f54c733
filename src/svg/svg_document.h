#pragma once
// Reading SVG text into an element tree and writing a tree back to text.
//
// These are the only ways in and out of the document model (xml_tree.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "pathdata/number_format.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// Reads `svg_text` (UTF-8, trimmed of Unicode White_Space at both ends
// first) as XML 1.0 with namespaces and returns its first top-level element.
//
// - Everything outside the first top-level element is dropped (declaration,
//   doctype, comments, PIs, further top-level elements: not an error).
// - Inside it: comments, CDATA sections, PIs and text become nodes; adjacent
//   character data is merged; text made only of space, tab, CR and LF is
//   dropped, except inside a `text` element (is_text_element), at any depth;
//   other text is kept exactly (not trimmed).
// - Predefined entities, character references and general entities declared
//   in the internal DTD subset are expanded; a reference to an undefined
//   entity fails, as does any reference to an external entity (nothing is
//   ever loaded from files or the network); entity expansion that grows out
//   of proportion fails fast.
// - Element names are split into prefix and local name; attributes are keyed
//   by their name as written (see XmlAttributes); namespace declarations
//   become the `namespaces` bindings; an undeclared prefix fails.
// - Nesting deeper than kMaxXmlDepth elements fails.
// Failures: "Could not parse SVG: Malformed XML. {line}:{column} {reason}"
// (empty text and text without an element included).
Result<XmlElement> parse_svg_document(std::string_view svg_text);

// What the writer does beyond plain XML output; every flag is off by default.
struct WriterFlags {
    // Write the document so that an HTML page that inlines it reads what an
    // XML reader reads, as far as the writing goes (html_reading.h): an
    // element that the page reads as an HTML element, and that is not void
    // there, is written with a start and an end tag even when empty (an
    // empty <textarea/> would swallow the rest of the page), and so is one
    // named like a raw-text element wherever it stands; a void one is
    // written without its content, which the page would read after it; the
    // content of one that holds text alone is its text alone, raw text
    // written with ">" unescaped (a style sheet's "div>p"), without its
    // child elements, comments and processing instructions (the page would
    // read their markup as text of the element); and a plaintext element,
    // which nothing closes, is not written.
    bool for_html_pages = false;
};

// Writes `root` and its subtree as SVG text, without XML declaration.
//
// Namespace bindings are written on the outermost element that holds them
// (default binding first, then prefixes in byte order; `xml` and `xmlns`
// never); an element whose bindings undeclare the default namespace inside
// an element that declared one is written with xmlns="". Attributes follow
// in map order with the writer's escaping; childless elements close with
// " />".
// - `pretty` true: line feeds and `indent` spaces per level before markup
//   that follows markup (text stays where it falls).
// - `pretty` false: no added layout; then whitespace runs between ">" and
//   "<" are removed and every " />" becomes "/>".
// Inside a `text` element (is_text_element) both modes write the content as
// it is: no layout is added and no whitespace removed, since there white
// space between tags is part of the text a renderer draws.
// The result is trimmed of Unicode White_Space at both ends.
// Fails with "Could not serialize SVG: {}" only when `pretty` is set and
// `indent` exceeds pathdata::kMaxWriterCount (`indent` is unused without
// `pretty`).
// `flags` as above.
Result<std::string> write_svg_document(const XmlElement& root, bool pretty, std::size_t indent,
                                       WriterFlags flags = {});

// True for a `text` element, where white space between tags, even white
// space alone, is a visible part of the text ("<tspan>Hello</tspan>
// <tspan>World</tspan>" draws two words apart): reading keeps it and writing
// neither adds nor removes any, at any depth inside the element.
inline bool is_text_element(const XmlElement& element) { return element.name == "text"; }

}  // namespace krelo::svg
