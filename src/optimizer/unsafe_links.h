#pragma once
// removeUnsafeLinks, in a file of its own with its helpers (unsafe_links.cpp):
// it removes both elements and attributes, and its rules for what is unsafe
// are one concept.
//
// Its row in plugin_table.cpp points to the pass (see plugin_table.h, "how to
// add a plugin body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// removeUnsafeLinks, after kRemoveExternal and kAllowDataImages: first the
// style elements below the root (named "style" in any letter case) whose
// text is unsafe (svg::is_unsafe_url_value) go with their subtree; then the
// unsafe attribute values of every element, the root included. What it
// judges is what it writes: before judging, the URLs of every sheet that
// holds only text and of every value read as CSS (a style attribute, a
// value that calls a CSS loader, but no URL-valued attribute) are written
// in their one form (svg::canonical_css_urls), which changes nothing in a
// value without "\" or "/*".
//
// Attribute values removed when unsafe (svg::is_unsafe_url_value): the
// URL-bearing attributes (href, src, style, data, action, formaction,
// xml:base, poster, background); every URL of the picture sets srcset and
// imagesrcset (as HTML splits them, svg::srcset_urls) and of ping; any
// other attribute that calls a CSS loader (fill="url(...)",
// cursor="url(...)"); and the values of animations that would set a
// URL-bearing attribute to an unsafe value (the whole list or a piece of
// it cut at any ";", as a browser cuts it) or animate an event attribute.
// The href or src of a picture element (image, feImage, img) is judged by
// svg::is_unsafe_image_source instead, which keeps the data URLs of
// pictures. Names are compared without regard to ASCII case (a page that
// inlines the document reads HREF as href), and every attribute is judged,
// so both an href and an xlink:href are. An unsafe attribute whose mere
// presence matters (presence_matters: systemLanguage, an XHTML element's
// hidden) and that holds no URL or style is emptied rather than removed.
void remove_unsafe_links_pass(PassContext& context);

}  // namespace krelo::optimizer
