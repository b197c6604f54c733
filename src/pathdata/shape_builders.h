#pragma once
// Path data for basic shapes. Each builder writes the shape into a path-data
// template with numbers in the default float display, reads it back with
// parse_path_data and writes it with write_path_data (absolute, no writer
// flags) at the caller's decimals and minify. A number of the template that
// is not finite (a non-finite input, or a sum such as x + width that
// overflowed) fails with kNonFiniteNumberMessage before any text is made.
//
// The unrounded outline texts and the corner-radius rule are shared with the
// shape elements' outlines (svg/shapes_to_path.h), which write them their
// own way.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Handle length of a quarter ellipse relative to its radius, 4·(√2 − 1)/3.
inline constexpr double kQuarterArcHandle = 0.5522847498307936;

// ---- unrounded outline texts ----------------------------------------------

// `pattern` with each "{}" replaced, in order, by the next value in the
// default float display (exact and shortest); holes past the last value
// stay as written.
std::string fill_number_template(std::string_view pattern, std::initializer_list<double> values);

// A corner radius as rectangles clamp it: max(radius, 0) with NaN counting
// as 0, then at most `limit` (half the side).
double clamp_corner_radius(double radius, double limit);

// "M{x} {y}L{x+w} {y}L{x+w} {y+h}L{x} {y+h}Z": a plain rectangle's corners.
std::string rect_corners_text(double x, double y, double width, double height);

// "M{x1} {y1}L{x2} {y2}".
std::string line_text(double x1, double y1, double x2, double y2);

// ---- path data at the caller's decimals -----------------------------------

// A rectangle, with rounded corners when a radius remains after clamping:
// rx' = min(width/2, max(rx, 0)), ry' = min(height/2, max(ry or rx', 0)), NaN
// radii counting as 0. Fails with "rect width and height must be
// non-negative"; a width or height of 0 gives the empty text.
Result<std::string> rect_to_path_data(double x, double y, double width, double height, double rx,
                                      std::optional<double> ry, std::size_t decimals,
                                      bool minify);

// An ellipse as four cubic quarter arcs from the top point, clockwise in SVG's
// downward y. Fails with "ellipse radii must be non-negative"; a radius of 0
// gives the empty text.
Result<std::string> ellipse_path_data(double cx, double cy, double rx, double ry,
                                      std::size_t decimals, bool minify);

// "M{} {}L{} {}" with the two points, read and written.
Result<std::string> line_path_data(double x1, double y1, double x2, double y2,
                                   std::size_t decimals, bool minify);

// One text "x y" per point in the default float display, in order.
std::vector<std::string> format_point_pairs(std::span<const Point> points);

// The unrounded path text of a polyline: "M" followed by the point pairs of
// `format_point_pairs` joined by "L". Empty for no points.
std::string polyline_text(std::span<const Point> points);

// A polyline: "M" and the point pairs joined by "L", read and written; no
// points give the empty text.
Result<std::string> polyline_path_data(std::span<const Point> points, std::size_t decimals,
                                       bool minify);

// The polyline text with "Z" (minify) or " Z" (plain) appended when it is not
// empty.
Result<std::string> polygon_path_data(std::span<const Point> points, std::size_t decimals,
                                      bool minify);

}  // namespace krelo::pathdata
