#pragma once
// Path data for one basic-shape element (rect, circle, ellipse, line,
// polyline, polygon).
//
// Only the element's own name and attributes count: children, styles and
// transforms play no part. An absent result is not an error: the element is
// not a shape, or its geometry is unusable, and callers leave it as it is.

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
