#pragma once
// What an element loads as a page reads it, beyond SVG's own style and image
// elements: the HTML forms of a style sheet and of a picture. They are read
// as an HTML page reads them: element and attribute names in any ASCII case
// (the page lower-cases them) and in any namespace or prefix (the sanitizer
// does not rely on them); every attribute of a name counts, since which of
// two a page keeps is not ours to guess; rel is split at ASCII white space,
// rel, as and type compare in any ASCII case, as HTML compares them.

#include <string_view>

#include "svg/xml_tree.h"

namespace krelo::optimizer {

// True for a link that loads a style sheet: rel "stylesheet" (alternate
// ones are fetched too), or a preload as "style".
bool is_style_sheet_link(const svg::XmlElement& element);

// True for an element whose picture a page fetches and shows: the picture
// elements (kPictureElementNames: image and feImage whatever they refer to,
// since an animation may point them at a picture), HTML's picture (its
// sources feed its img), an input of type image, and a link that fetches a
// picture: an icon or a preload as "image".
bool is_picture_element(const svg::XmlElement& element);

// True for an attribute (by local name) that gives its element a picture:
// a video's poster, the background of body, table and its cells.
bool is_picture_attribute(std::string_view local);

}  // namespace krelo::optimizer
