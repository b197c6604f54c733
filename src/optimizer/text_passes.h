#pragma once
// Text passes: plugins that work on the document text rather than the tree.
//
// Three cut the raw text before it is parsed, in this fixed order whatever
// the run list's order: the document type declaration, the XML declaration,
// and the comments. They read the text as a sequence of constructs
// (comments, CDATA sections, processing instructions, document type
// declarations) and cut only their own kind, passing over the others whole:
// a comment opener inside a CDATA section is content, not a comment. Each
// repeats its cut until nothing more is found, as if searching again from
// the start after every cut (a cut can join two halves into a new opener),
// in one linear scan. When a construct has no end, it and everything after
// it stay as they are.
//
// One edits the written text after writing: the namespace declarations.

#include <string>
#include <string_view>
#include <vector>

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

// removeXMLProcInst: cuts every processing instruction whose target is
// "xml" in any ASCII case (the XML declaration) through its "?>". Other
// instructions stay, "xml-stylesheet" ones included: they bring styling.
void remove_xml_declaration_text(std::string& text);

// removeComments: cuts every "<!--" through the first "-->" that begins
// after those four characters ("<!---->" is one whole comment).
void remove_comments_text(std::string& text);

// The CSS style sheet instructions (<?xml-stylesheet type="text/css"
// href="..."?>) that stand before the root element of `text`, in order, as
// they are written (views into `text`). The reader keeps nothing outside the
// root, so the pass runner writes these back in front of the written root.
std::vector<std::string_view> leading_css_style_sheets(std::string_view text);

// removeXMLNS: drops the namespace declarations (xmlns="..." and
// xmlns:p="...") from the start tags of a text written by
// svg::write_svg_document, each with the blank before it, keeping every other
// byte. A prefixed declaration stays while an element name or an attribute
// name anywhere in the document still uses its prefix, so the result always
// parses. Text that does not read as the writer's markup is left
// unchanged.
void remove_xmlns_post_pass(std::string& text);

}  // namespace krelo::optimizer
