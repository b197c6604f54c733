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
//     root written with a prefix (<s:svg>) is admitted: an HTML reader
//     takes it for an HTML element, and the writer's HTML-page mode
//     (svg::WriterFlags) writes its content for that reading;
//   - the tree keeps no comment and no processing instruction, and every
//     CDATA section becomes plain text, written escaped. An HTML reader
//     reads "<?" as a comment that ends at the first ">", and "<![CDATA["
//     outside SVG content as one too, so markup inside such a node, harmless
//     to an XML reader, would come alive in a page; a comment may hold
//     markup that an HTML reader takes out of it ("<!-->"). Without those
//     nodes every "<" and "&" of the written content is escaped, and no
//     reader, HTML or XML, finds markup in it;
//   - no element is kept that a page inlining the document reads as part
//     of the page rather than of the drawing: a base element (any prefix,
//     namespace or letter case) moves the page's base URL, so its own
//     relative links and scripts resolve elsewhere; an element whose start
//     tag ends SVG or MathML content (svg::breaks_out_of_foreign_content)
//     makes the page read it and everything after it as HTML (a textarea
//     or plaintext there swallows the rest of the page); an html, head or
//     body start tag read as HTML adds its attributes to the page's own
//     (hidden). No renderer draws any of these in SVG; they go with their
//     subtree before any plugin runs.

#include "optimizer/pass_runner.h"

namespace krelo::optimizer {

// Fails with "Root element is not <svg>" unless the root is named "svg" in
// the SVG namespace.
Result<void> admit_svg_root(const svg::XmlElement& root);

// Drops every comment and processing instruction of the tree and turns
// every CDATA section into a text node with the same content.
void flatten_markup_nodes(svg::XmlElement& root);

// Removes, below the root, every element that a page inlining the document
// reads as part of the page (see above): a base element wherever it stands,
// an element that breaks out of SVG or MathML content where it is read
// there, and an unprefixed html, head or body (any letter case) where it is
// read as HTML.
void remove_page_elements(svg::XmlElement& root);

// The three above as the sanitize run's document rules, written for HTML pages
// (svg::WriterFlags): a sanitized document is meant to be inlined too.
inline constexpr DocumentRules kSanitizeDocumentRules{admit_svg_root, remove_page_elements, flatten_markup_nodes,
                                                      {.for_html_pages = true}};

}  // namespace krelo::optimizer
