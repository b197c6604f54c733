#pragma once
// Text passes: plugins that work on the document text rather than the tree.
//
// Three cut the raw text before it is parsed, in this fixed order whatever
// the run list's order: the document type declaration, the XML declaration
// (and every processing instruction whose target begins with "xml" in any
// letter case), and the comments. They see only raw text, so they also cut
// inside comments, CDATA sections, attribute values and text: "<!doctype",
// "<?xml" and "<!--" are looked for everywhere. Each repeats its cut until
// nothing more is found, as if searching again from the start after every
// cut (a cut can join two halves into a new marker), in one linear scan.
// When a start marker has no end marker after it, that construct and
// everything after it stay as they are.
//
// One edits the written text after writing: the namespace declarations.

#include <string>
#include <string_view>

namespace krelo::optimizer {

// Each text pass edits the whole document text in place: documents can be
// tens of megabytes, and a pass that finds nothing to cut copies nothing.

// removeDoctype: cuts every "<!doctype" (any ASCII case) through its closing
// ">". A bracketed internal subset is skipped as a whole (quoted literals,
// comments and processing instructions inside it included), so a ">" inside
// the subset does not end the declaration. A declaration whose internal
// subset declares entities or attribute lists stays for the reader, which
// needs it to expand the entities and default the attributes (the writer
// never writes a doctype, so it does not reach the output either).
void remove_doctype_text(std::string& text);

// removeXMLProcInst: cuts every "<?xml" (any ASCII case) through the first
// "?>" after it.
void remove_xml_declaration_text(std::string& text);

// removeComments: cuts every "<!--" through the first "-->" that begins
// after those four characters ("<!---->" is one whole comment).
void remove_comments_text(std::string& text);

// removeXMLNS: drops the namespace declarations (xmlns="..." and
// xmlns:p="...") from the start tags of a text written by
// svg::write_svg_document, each with the blank before it, keeping every other
// byte. A prefixed declaration stays while an element name or an attribute
// name anywhere in the document still uses its prefix, so the result always
// parses. Text that does not read as the writer's markup is left
// unchanged.
void remove_xmlns_post_pass(std::string& text);

}  // namespace krelo::optimizer
