#pragma once
// Blank text between tags: character data made only of XML white space
// (space, tab, carriage return, line feed) outside `text` elements.
//
// Renderers draw no such text, so the reader drops it and the writer writes
// none, except where a style sheet may tell an element that holds it from
// one that does not: ":empty" matches an element without any text child,
// blank or not (`<g> </g>` is not empty). While a sheet of the document may
// use ":empty" (svg::sheet_may_match_empty; a stylesheet link may load one
// that does), the reader keeps blank text and the writer writes it as it
// is. A no-break space or any other white space outside XML's is a
// character, never blank.

#include "svg/xml_tree.h"

namespace krelo::svg {

// True when a style sheet of the tree (a style element, or a `link` that
// may load one) may use ":empty": the tree's blank text must stay.
bool sheets_may_match_empty(const XmlElement& root);

// True for an element that holds or may load a style sheet: a `style` or a
// `link`, in any letter case and namespace.
bool may_hold_style_sheet(const XmlElement& element);

}  // namespace krelo::svg
