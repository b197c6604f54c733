#pragma once
// Path data for one basic-shape element (rect, circle, ellipse, line,
// polyline, polygon).
//
// A shape is drawn from its geometry (ShapeGeometry): read from the
// element's own attributes (shape_geometry_of: the first number of each, as
// the optimizer reads plain attributes), or resolved by the caller (the
// measurement reads geometry set in style and lengths with units). Corner
// and ellipse radii that are absent, "auto" or negative are `auto`, as SVG 2
// sizes them: a rect's rx is its ry (and the other way round), 0 when both
// are auto; an ellipse's rx is its ry and the other way round. An absent
// result is not an error: the element is not a shape, or its geometry is
// unusable, and callers leave it as it is.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pathdata/path_model.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// Decimals of shape path data when the caller gives none.
inline constexpr std::size_t kDefaultShapePrecision = 4;

// The numbers a basic shape is drawn from. Each is none when absent, or
// not a number (for radii: "auto"); `points` is the text of a polyline's or
// polygon's list.
struct ShapeGeometry {
    std::string_view shape;  // the element's local name
    std::optional<double> x, y, width, height, rx, ry, r, cx, cy, x1, y1, x2, y2;
    std::string_view points;
};

// The geometry of `element` from its attributes: each the first number of
// its text (so "10px" reads as 10 and "50%" as 50), found by get_attr_local.
ShapeGeometry shape_geometry_of(const XmlElement& element);

// The path data and unrounded outline of a shape's geometry, as
// shape_element_to_path_d and shape_element_outline give them.
std::optional<std::string> shape_geometry_path_d(const ShapeGeometry& geometry,
                                                 std::optional<std::size_t> precision = std::nullopt);
std::optional<pathdata::PathData> shape_geometry_outline(const ShapeGeometry& geometry);

// The minified path data that draws `element`'s outline, with `precision`
// decimals (4 when absent): a plain rectangle as the "closed" optimizer
// profile writes it (H/V, per-command relative or absolute), every other
// shape absolute with L, A and Z only. None when the element is not a
// convertible shape, a required size is missing or not positive, a
// non-finite number makes the outline unreadable, or a segment of the
// outline spans more than the double range (item_spans_are_finite).
std::optional<std::string> shape_element_to_path_d(const XmlElement& element,
                                                   std::optional<std::size_t> precision = std::nullopt);

// The same outline unrounded: the shape's own numbers in full precision,
// for measuring it where the written path data would round it away (a
// plain rectangle as its four corners with L and Z). None exactly when
// shape_element_to_path_d gives none.
std::optional<pathdata::PathData> shape_element_outline(const XmlElement& element);

// Reads `path_text`, optimizes it with the "closed" profile and writes it
// minified with `decimals` and the writer settings the optimizer left; none
// when reading or optimizing fails.
std::optional<std::string> optimize_closed_path_text(std::string_view path_text, std::size_t decimals);

// Writes the path's items minified and absolute with `decimals` and none of
// the writer's pass flags (the form of a freshly read path), arcs kept
// within the decimals' precision of the shape (ArcRounding::Faithful).
std::string write_shape_path_data(const pathdata::PathData& path, std::size_t decimals);

// Groups numbers two at a time into points (x, y); a last unpaired number is
// dropped, so fewer than two numbers give no points.
std::vector<pathdata::Point> pair_numbers(std::span<const double> numbers);

}  // namespace krelo::svg
