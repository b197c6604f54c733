#pragma once
// Path data as the geometry passes handle it: read only when every number is
// finite, written minified, moved through a matrix, measured for overlap,
// and joined without moving the second path. All reading, writing and
// transforming goes through src/pathdata.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pathdata/bounding_box.h"
#include "pathdata/path_model.h"
#include "svg/declared_value.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// The path data of `d` when it reads and every coordinate, control point
// and radius is finite; none otherwise (a renderer would stop at the first
// bad number, so such data is left as written).
std::optional<pathdata::PathData> read_finite_path(std::string_view d);

// `d` mapped through `matrix` and written minified with `decimals` in its
// shortest form (per command the shorter of absolute and relative, H and V
// lines, S and T shorthands: the writer settings of the path optimizer's
// "safe" profile), as convertPathData writes; none when `d` does not read, or
// the result is not finite or holds a number beyond single precision's range
// (which renderers refuse in path data).
std::optional<std::string> transformed_path_text(std::string_view d, const pathdata::AffineMatrix& matrix,
                                                 std::size_t decimals);

// True when the matrix keeps lengths and angles (rotations, reflections and
// translations, within rounding): a stroke drawn through it looks the same.
bool is_isometry(const pathdata::AffineMatrix& m);

// "matrix(a b c d e f)" with the numbers written with `decimals`.
std::string matrix_text(const pathdata::AffineMatrix& m, std::size_t decimals);

// A box holding everything the path draws: its points and control points
// (arcs through their cubic pieces); none for a path without items.
std::optional<pathdata::BoundingBox> path_bounds(const pathdata::PathData& path);

// `d` (trimmed) made safe to append to another path's data: a leading
// relative "m" becomes "M" (the first move of a path is absolute anyway),
// with "l" put before pairs that followed it, since those are relative
// lines. The numbers keep their text.
std::string with_absolute_first_move(std::string_view d);

// True for the geometry properties of basic shapes, which CSS may set too
// (x, y, width, height, r, rx, ry, cx, cy; `form` in property form).
bool is_shape_geometry_property(std::string_view form);

// True when every geometry attribute the element has is a plain number (an
// optional "px" unit; "auto" for rx and ry), so its outline does not depend
// on the viewport or the font, and its `style` sets none of its geometry
// properties (a declaration there beats the attribute): shapes with
// percentages or other units, or with geometry in style, are left as they
// are. `cascades`: the run's cascades of style texts, when there are.
bool has_plain_shape_geometry(const svg::XmlElement& element, svg::StyleCascades* cascades = nullptr);

}  // namespace krelo::optimizer
