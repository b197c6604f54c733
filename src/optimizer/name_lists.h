#pragma once
// The fixed name lists that several passes share, each defined once.
// Names are compared exactly (byte for byte, case-sensitively) with the
// local name of an element or attribute.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "base/ascii.h"

namespace krelo::optimizer {

// The elements removeEmptyContainers may remove.
inline constexpr std::array<std::string_view, 7> kContainerElementNames = {
    "g", "defs", "clipPath", "mask", "pattern", "symbol", "marker",
};

// Editor words: removeEditorsNSData removes elements and attributes whose
// names contain one of them or whose namespace is an editor's (one whose URI
// or prefix holds one of them, see svg/qualified_names.h).
inline constexpr std::array<std::string_view, 4> kEditorNames = {"inkscape", "sodipodi", "sketch", "figma"};

// `contains_editor_name`: true when `text` contains one of the editor words
// (case-sensitive).
constexpr bool contains_editor_name(std::string_view text) {
    for (std::string_view editor : kEditorNames) {
        if (text.find(editor) != std::string_view::npos) return true;
    }
    return false;
}

// The attributes cleanupNumericValues always rewrites.
inline constexpr std::array<std::string_view, 17> kNumericValueAttributes = {
    "x",  "y",  "x1", "y1", "x2",    "y2",           "cx",           "cy",           "r",
    "rx", "ry", "width", "height", "stroke-width", "opacity", "fill-opacity", "stroke-opacity",
};

// The attributes that lose their meaning when a shape becomes a path.
inline constexpr std::array<std::string_view, 14> kShapeGeometryAttributes = {
    "x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "width", "height", "points",
};

// The animation elements: they change attributes over time, so what they
// animate (a hidden element shown, an href set) is not what the static
// attributes say.
inline constexpr std::array<std::string_view, 5> kAnimationElementNames = {
    "set", "animate", "animateTransform", "animateMotion", "animateColor",
};

// How an attribute's value holds the URLs a browser reads in it.
enum class UrlList : unsigned char {
    One,         // the value is one URL
    PictureSet,  // the candidates of a picture set ("a.png 1x, b.png 2x", svg::srcset_urls)
    Addresses,   // addresses apart at white space (a link's pings)
};

struct UrlValuedAttribute {
    std::string_view name;
    UrlList list;
};

// The attributes whose value a browser hands to the URL reader as written;
// "base" is xml:base, "poster" and "background" load pictures in HTML.
// Names are compared without regard to ASCII case, since a page may inline
// the document (url_valued_attribute).
inline constexpr std::array<UrlValuedAttribute, 11> kUrlValuedAttributes = {{
    {"href", UrlList::One},
    {"src", UrlList::One},
    {"data", UrlList::One},
    {"action", UrlList::One},
    {"formaction", UrlList::One},
    {"base", UrlList::One},
    {"poster", UrlList::One},
    {"background", UrlList::One},
    {"srcset", UrlList::PictureSet},
    {"imagesrcset", UrlList::PictureSet},
    {"ping", UrlList::Addresses},
}};

// The elements that show what their href or src loads as a picture, and
// only so: SVG's image and feImage, HTML's img (an image start tag is an img
// to an HTML reader too).
inline constexpr std::array<std::string_view, 3> kPictureElementNames = {"image", "feImage", "img"};

// The attributes of an animation that give the values it sets.
inline constexpr std::array<std::string_view, 4> kAnimationValueAttributes = {"to", "from", "values", "by"};

// The properties that hold a colour: convertColors rewrites only these.
inline constexpr std::array<std::string_view, 8> kColorProperties = {
    "fill", "stroke", "stop-color", "flood-color", "lighting-color", "color", "solid-color", "text-decoration-color",
};

// SVG's presentation attributes: the properties that may be written as an
// attribute of the same name (convertStyleToAttrs moves only these).
// Geometry properties (x, d, ...) and `transform`, whose CSS and attribute
// forms read differently, are left out.
inline constexpr std::array<std::string_view, 59> kPresentationAttributes = {
    "alignment-baseline", "baseline-shift", "clip", "clip-path", "clip-rule", "color", "color-interpolation",
    "color-interpolation-filters", "color-profile", "color-rendering", "cursor", "direction", "display",
    "dominant-baseline", "enable-background", "fill", "fill-opacity", "fill-rule", "filter", "flood-color",
    "flood-opacity", "font-family", "font-size", "font-size-adjust", "font-stretch", "font-style", "font-variant",
    "font-weight", "glyph-orientation-horizontal", "glyph-orientation-vertical", "image-rendering", "kerning",
    "letter-spacing", "lighting-color", "marker-end", "marker-mid", "marker-start", "mask", "opacity", "overflow",
    "pointer-events", "shape-rendering", "stop-color", "stop-opacity", "stroke", "stroke-dasharray",
    "stroke-dashoffset", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-opacity",
    "stroke-width", "text-anchor", "text-decoration", "text-rendering", "unicode-bidi", "visibility",
    "word-spacing", "writing-mode",
};

// The elements whose geometry convertTransform bakes into path data.
inline constexpr std::array<std::string_view, 7> kTransformShapeNames = {
    "path", "rect", "line", "polyline", "polygon", "circle", "ellipse",
};

// SVG's other attributes whose values are numbers, lengths or lists of them:
// cleanupNumericValues rewrites these too, and no attribute outside the two
// lists (ids, class names, data-*, text of any kind).
inline constexpr std::array<std::string_view, 61> kNumberValuedAttributes = {
    "viewBox",        "points",           "stroke-dasharray", "stroke-dashoffset", "stroke-miterlimit",
    "offset",         "stop-opacity",     "flood-opacity",    "font-size",         "letter-spacing",
    "word-spacing",   "kerning",          "pathLength",       "dx",                "dy",
    "fx",             "fy",               "fr",               "refX",              "refY",
    "markerWidth",    "markerHeight",     "textLength",       "startOffset",       "rotate",
    "stdDeviation",   "baseFrequency",    "numOctaves",       "seed",              "scale",
    "k1",             "k2",               "k3",               "k4",                "kernelMatrix",
    "kernelUnitLength", "divisor",        "bias",             "targetX",           "targetY",
    "order",          "surfaceScale",     "diffuseConstant",  "specularConstant",  "specularExponent",
    "limitingConeAngle", "azimuth",       "elevation",        "pointsAtX",         "pointsAtY",
    "pointsAtZ",      "z",                "radius",           "tableValues",       "amplitude",
    "exponent",       "intercept",        "slope",            "filterRes",         "glyph-orientation-vertical",
    "glyph-orientation-horizontal",
};

// True when `name` is one of `names`.
constexpr bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// True when `name` is one of `names` with ASCII letters compared without
// regard to case: what a sanitizer tests, since an HTML parser lower-cases
// the names of markup pasted into a page ("HREF" becomes "href").
inline bool is_one_of_ignoring_ascii_case(std::string_view name, std::span<const std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](std::string_view candidate) { return same_ignoring_ascii_case(name, candidate); });
}

// How the attribute of local name `local` (any ASCII case) holds URLs, or
// none when it is not in kUrlValuedAttributes.
inline std::optional<UrlList> url_valued_attribute(std::string_view local) {
    for (const UrlValuedAttribute& attribute : kUrlValuedAttributes) {
        if (same_ignoring_ascii_case(local, attribute.name)) return attribute.list;
    }
    return std::nullopt;
}

}  // namespace krelo::optimizer
