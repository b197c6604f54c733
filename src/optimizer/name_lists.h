#pragma once
// The fixed name lists that several passes share, each defined once.
// Names are compared exactly (byte for byte, case-sensitively) with the
// local name of an element or attribute.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace krelo::optimizer {

// The elements removeEmptyContainers may remove.
inline constexpr std::array<std::string_view, 7> kContainerElementNames = {
    "g", "defs", "clipPath", "mask", "pattern", "symbol", "marker",
};

// Editor words: removeEditorsNSData removes elements and attributes whose
// names contain one of them.
inline constexpr std::array<std::string_view, 4> kEditorNames = {"inkscape", "sodipodi", "sketch", "figma"};

// The attributes cleanupNumericValues always rewrites.
inline constexpr std::array<std::string_view, 17> kNumericValueAttributes = {
    "x",  "y",  "x1", "y1", "x2",    "y2",           "cx",           "cy",           "r",
    "rx", "ry", "width", "height", "stroke-width", "opacity", "fill-opacity", "stroke-opacity",
};

// The attributes that lose their meaning when a shape becomes a path.
inline constexpr std::array<std::string_view, 14> kShapeGeometryAttributes = {
    "x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "width", "height", "points",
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

}  // namespace krelo::optimizer
