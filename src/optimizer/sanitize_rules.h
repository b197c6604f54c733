#pragma once
// The document rules of the sanitize run (pass_runner.h), beyond its plugins.
//
// A sanitized document is meant to be shown where its author has no say:
// opened on its own, inlined in an HTML page or embedded. So:
//   - only a document whose root element is an svg element in the SVG
//     namespace is admitted ("Root element is not <svg>"): the plugins
//     never judge the root itself, and a root script, frame or meta
//     element would run as it stands, as would an XHTML root named svg
//     (<svg xmlns="http://www.w3.org/1999/xhtml">) to an XML reader. A
//     root written with a prefix (<s:svg>) is admitted, and written
//     without it (below);
//   - the tree keeps no comment and no processing instruction, and every
//     CDATA section becomes plain text, written escaped. An HTML reader
//     reads "<?" as a comment that ends at the first ">", and "<![CDATA["
//     outside SVG content as one too, so markup inside such a node, harmless
//     to an XML reader, would come alive in a page; a comment may hold
//     markup that an HTML reader takes out of it ("<!-->"). Without those
//     nodes every "<" and "&" of the written content is escaped, and no
//     reader, HTML or XML, finds markup in it;
//   - only what a page inlining the document reads as an XML reader does
//     is kept (keep_what_pages_read_alike): an element stays only where the
//     page's HTML parser puts it in the place and the namespace the XML
//     reader gives it (svg/html_reading.h); what stands elsewhere, or in
//     another namespace, goes with its subtree. A page would otherwise read
//     a breakout name as HTML and all after it too (a textarea or plaintext
//     there swallows the rest of the page), merge an html, head or body
//     start tag into its own (hidden), move what a table holds outside its
//     cells, or read all that follows a template, select or plaintext in
//     its own way. The page knows the elements of SVG, MathML and XHTML
//     alone, by name: an element of any other namespace written with a
//     prefix (rdf:RDF, sodipodi:namedview) is read as an element named
//     "prefix:local" in the namespace of the content it stands in, which no
//     rule of the parser singles out and which draws, runs and loads
//     nothing by its name; it stays, with its content, wherever the page
//     puts it in place (its attributes are judged as any element's). One
//     of another namespace written without a prefix would be read by its
//     local name (a "rect" in urn:x is an SVG rect to the page): it is
//     written under a prefix bound to its namespace (one in scope, else a
//     new "ns", "ns1", ...), which the XML reader reads as before and the
//     page as such an unknown element, so a licence's <Work
//     xmlns="http://creativecommons.org/ns#"> stays as cc:Work. An element of
//     SVG, MathML or XHTML written with a prefix (<svg:rect>, which a page
//     would read as an element named "svg:rect") is written without it,
//     its namespace bound by default, and judged as such; so is the root.
//     An element the page would name otherwise goes too, with its content:
//     the page reads tag names in lower case and gives back the capitals of
//     its own table of SVG names alone (svg::page_tag_name), so <Rect> is a
//     rect to it, <foreignobject> a foreignObject and <meshGradient> a
//     meshgradient, and a name that begins with no ASCII letter (<_x>, or
//     a letter beyond ASCII) is text to it; a prefix of another namespace
//     that is no tag name (<_:x>) is written as one bound to the same
//     namespace.
//     A base element (any prefix, namespace or letter case) goes too: it
//     moves the page's base URL, so the page's own relative links and
//     scripts resolve elsewhere; and so does an annotation-xml whose
//     encoding attributes the plugins may leave read either way (a trimmed
//     value, an emptied first one). What an element holds for the page and
//     not for an XML reader is taken out of it: the content of a void
//     element, the child elements of one that holds text alone, text that a
//     table moves away. What the page inserts itself is written out: the
//     tbody around a tr that stands directly in a table and the colgroup
//     around a col there (the page's tree then holds what the XML reader's
//     holds). The line breaks that begin the text of a pre, listing or
//     textarea read as HTML go, since a page drops one line feed there.
//     Raw text that a page reads as HTML (a style sheet
//     below foreignObject) is written so that both readers read the same
//     text (svg/html_raw_text.h): with CSS escapes in a style sheet; any
//     other goes, with its element, when it holds a "<", "&" or "]]>". No
//     renderer draws any of these in SVG; they go before any plugin runs,
//     and the same rule runs again on what the plugins leave;
//   - a document whose elements a page would nest otherwise is refused
//     (kMaxNestingForPages).

#include "optimizer/pass_runner.h"

namespace krelo::optimizer {

// Fails with "Root element is not <svg>" unless the root is named "svg" in
// the SVG namespace.
Result<void> admit_svg_root(const svg::XmlElement& root);

// Drops every comment and processing instruction of the tree and turns
// every CDATA section into a text node with the same content.
void flatten_markup_nodes(svg::XmlElement& root);

// Keeps, below the root, only what a page inlining the document reads as
// an XML reader does (see above), and writes the root and every element of
// SVG, MathML or XHTML written with a prefix without it (a page would take
// <s:svg> for an HTML element, <s:rect> for no rect), in their namespace.
void keep_what_pages_read_alike(svg::XmlElement& root);

// The deepest level (the root at level 1) at which a sanitized document may
// hold an element. A page's parser puts no element deeper than
// svg::kMaxPageTreeDepth levels below the page (its html element at level
// 1), so this leaves room for the page's html and body and for eleven
// elements more of the page's own around the drawing.
inline constexpr std::size_t kMaxNestingForPages = 500;

// flatten_markup_nodes, then keep_what_pages_read_alike: the tree the
// plugins get, without the nodes they might read otherwise than the
// written text is read (a processing instruction amid a style sheet).
void prepare_for_pages(svg::XmlElement& root);

// prepare_for_pages again, on what the plugins left: the tree as the
// sanitize run writes it. Fails with "Elements are nested deeper than 500
// levels, deeper than a page that inlines the drawing reads them in place"
// when an element stands deeper than kMaxNestingForPages: a page would put
// it elsewhere, out of the elements that hold it.
Result<void> finish_for_pages(svg::XmlElement& root);

// The rules above as the sanitize run's document rules, written for HTML
// pages (svg::WriterFlags): a sanitized document is meant to be inlined too.
inline constexpr DocumentRules kSanitizeDocumentRules{admit_svg_root, prepare_for_pages, finish_for_pages,
                                                      {.for_html_pages = true}};

}  // namespace krelo::optimizer
