#pragma once
// How an HTML reader reads a written SVG document that a page inlines, for
// the writer's HTML-page mode (svg_document.h, WriterFlags).
//
// An HTML reader knows elements by their names as written, lower-cased,
// never by their namespaces. Inside an svg element it reads SVG ("foreign")
// content, where <x/> closes itself as in XML; below the points where SVG
// hands over to HTML (foreignObject, desc, title) and inside math it reads
// HTML, where "/>" closes nothing but the void elements, and where some
// elements hold raw text: no markup and no reference inside them counts
// until their end tag.

#include <string_view>

#include "svg/xml_tree.h"

namespace krelo::svg {

// How an HTML reader reads an element's children. Foreign: as SVG content;
// Html: as HTML. Where the exact answer takes more of the HTML reader's
// rules (MathML's own hand-over points), the answer is Html: an end tag
// written for an element that needed none changes nothing.
enum class HtmlReading : unsigned char { Foreign, Html };

// How the children of `element` are read, when the element's own start tag
// is read in `outer` (the reading of its parent's children): an unprefixed
// svg starts SVG content, math and the SVG hand-over points (foreignObject,
// desc, title) start HTML, anything else keeps `outer`.
HtmlReading html_reading_of_children(const XmlElement& element, HtmlReading outer);

// True when an HTML reader takes `element` for an HTML element whose start
// tag it never closes by "/>": read in `outer` Html (and not an svg or math
// element, which start foreign content) or in the XHTML namespace, and not
// one of HTML's void elements (area, base, br, col, embed, hr, img, input,
// link, meta, source, track, wbr, written without a prefix).
bool needs_html_end_tag(const XmlElement& element, HtmlReading outer);

// For an element that needs_html_end_tag: true when an HTML reader reads
// its content as raw text (style, script, xmp, iframe, noembed, noframes,
// noscript, plaintext, written without a prefix): up to its end tag,
// markup is text and no reference is decoded.
bool holds_html_raw_text(const XmlElement& element);

// True when `element`, written without a prefix, is named (in any letter
// case) one of HTML's raw-text or escapable raw-text elements: style,
// script, xmp, iframe, noembed, noframes, noscript, plaintext, textarea,
// title. Read as HTML, such a start tag swallows what follows up to its end
// tag, so the HTML-page mode always writes one.
bool has_html_raw_text_name(const XmlElement& element);

// True when an HTML reader that reads `element`'s start tag in SVG or MathML
// content leaves that content there and reads the element, and everything
// after it, as HTML: written without a prefix and named, in any letter case,
// one of b, big, blockquote, body, br, center, code, dd, div, dl, dt, em,
// embed, h1-h6, head, hr, i, img, li, listing, menu, meta, nobr, ol, p, pre,
// ruby, s, small, span, strong, strike, sub, sup, table, tt, u, ul, var, or
// font with an unprefixed color, face or size attribute (any letter case).
bool breaks_out_of_foreign_content(const XmlElement& element);

// Where an HTML reader reads an element's start tag, for judging breakout:
// in HTML, in SVG content or in MathML content.
enum class ContentReading : unsigned char { Html, Svg, MathMl };

// How an HTML reader reads the children of `element` when the element's own
// start tag is read in `outer`: an unprefixed svg starts SVG content and an
// unprefixed math MathML content; in SVG content foreignObject, desc and
// title, in MathML content mi, mo, mn, ms and mtext start HTML (names in any
// letter case, written without a prefix); anything else keeps `outer`. In
// doubt (MathML's annotation-xml) the answer is MathMl: an element that
// breaks out of foreign content there is one no renderer draws.
ContentReading content_reading_of_children(const XmlElement& element, ContentReading outer);

// For an element that needs_html_end_tag: true when no end tag closes it
// for an HTML reader (plaintext, written without a prefix): everything after
// its start tag, the rest of the page included, becomes its text.
bool never_closes_in_html(const XmlElement& element);

}  // namespace krelo::svg
