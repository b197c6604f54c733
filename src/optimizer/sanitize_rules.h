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
//     reader, HTML or XML, finds markup in it.

#include "optimizer/pass_runner.h"

namespace krelo::optimizer {

// Fails with "Root element is not <svg>" unless the root is named "svg" in
// the SVG namespace.
Result<void> admit_svg_root(const svg::XmlElement& root);

// Drops every comment and processing instruction of the tree and turns
// every CDATA section into a text node with the same content.
void flatten_markup_nodes(svg::XmlElement& root);

// The two above as the sanitize run's document rules, written for HTML pages
// (svg::WriterFlags): a sanitized document is meant to be inlined too.
inline constexpr DocumentRules kSanitizeDocumentRules{admit_svg_root, flatten_markup_nodes, {.for_html_pages = true}};

}  // namespace krelo::optimizer
