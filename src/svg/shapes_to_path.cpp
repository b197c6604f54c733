/*
 * Turns a basic-shape element into path data in two stages. shape_geometry_of copies the numbers
 * its shape needs into a ShapeGeometry. shape_outline then picks a builder by local name and
 * returns full-precision path text; for a plain rectangle it also keeps the four numbers.
 * shape_geometry_path_d rounds that outline into path data: a plain rectangle goes through
 * rect_to_path_data and the "closed" optimizer, and every other shape is parsed and written
 * absolute. shape_geometry_outline only parses the outline, so both results start from the same
 * ShapeOutline.
 */
#include "svg/shapes_to_path.h"

#include <array>
#include <utility>

#include "pathdata/finite_geometry.h"
#include "pathdata/path_optimizer.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "pathdata/shape_builders.h"
#include "pathdata/transform_list.h"
#include "svg/element_utils.h"
#include "svg/number_list.h"

namespace krelo::svg {

namespace {

using pathdata::fill_number_template;

// A shape's outline before any rounding: path text whose numbers are the
// shape's own, in full precision. A plain rectangle (no corner radii) keeps
// its four numbers too: its written form comes from the rectangle builder
// and the "closed" optimizer profile.
struct ShapeOutline {
    std::string text;
    // Set only by rect_outline, when both radii end at 0. shape_geometry_path_d then writes the
    // rectangle from these numbers instead of parsing `text`.
    std::optional<std::array<double, 4>> plain_rect;  // x, y, width, height
};

// The outline of any shape but a plain rectangle.
ShapeOutline drawn_outline(std::string text) { return ShapeOutline{std::move(text), std::nullopt}; }

// A radius as SVG 2 reads it: none (auto) when absent or negative.
std::optional<double> radius(std::optional<double> r) {
    if (r && *r < 0.0) return std::nullopt;
    return r;
}

// A rect needs a height and a width above zero; a missing width reads as 0 and so fails, while a
// missing x or y is 0. The negated comparisons also turn away NaN sizes.
std::optional<ShapeOutline> rect_outline(const ShapeGeometry& g) {
    const double x = g.x.value_or(0.0);
    const double y = g.y.value_or(0.0);
    const double w = g.width.value_or(0.0);
    if (!g.height || !(w > 0.0) || !(*g.height > 0.0)) return std::nullopt;
    const double h = *g.height;

    const auto rx_number = radius(g.rx);
    const auto ry_number = radius(g.ry);
    // An auto radius takes the other one's value, or 0 when both are auto: rx=5 with no ry gives
    // rx=ry=5. Each radius is then passed to clamp_corner_radius with half its own side as the
    // limit (5 for w=10).
    double rx = rx_number ? *rx_number : ry_number.value_or(0.0);
    double ry = ry_number ? *ry_number : rx;
    rx = pathdata::clamp_corner_radius(rx, w / 2.0);
    ry = pathdata::clamp_corner_radius(ry, h / 2.0);

    // The rectangle is plain only when both radii end at 0. Its corner text serves the unrounded
    // outline, and its four numbers serve the written form.
    if (rx == 0.0 && ry == 0.0) {
        return ShapeOutline{pathdata::rect_corners_text(x, y, w, h), std::array<double, 4>{x, y, w, h}};
    }
    // Runs clockwise from the end of the top-left corner, each arc with sweep 1. For x=y=0, w=10,
    // h=6, rx=ry=2 the points are (2,0), (8,0), arc to (10,2), (10,4), arc to (8,6), (2,6), arc to
    // (0,4), (0,2), then arc back to (2,0); the template's 22 placeholders take the 22 numbers in
    // this order.
    return drawn_outline(fill_number_template(
        "M{} {}H{}A{} {} 0 0 1 {} {}V{}A{} {} 0 0 1 {} {}H{}A{} {} 0 0 1 {} {}V{}A{} {} 0 0 1 {} {}Z",
        {x + rx, y, x + w - rx, rx, ry, x + w, y + ry, y + h - ry, rx, ry, x + w - rx, y + h, x + rx,
         rx, ry, x, y + h - ry, y + ry, rx, ry, x + rx, y}));
}

// Two half-ellipse arcs from the left point through the right one and back.
ShapeOutline ellipse_arcs(double cx, double cy, double rx, double ry) {
    // SVG drops an arc whose end is its start, so the outline goes from (cx-rx, cy) to (cx+rx, cy)
    // and back with the large-arc flag set. With cx=5, cy=5, r=3 it runs (2,5), (8,5), (2,5).
    return drawn_outline(fill_number_template("M{} {}A{} {} 0 1 0 {} {}A{} {} 0 1 0 {} {}Z",
                                              {cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy}));
}

std::optional<ShapeOutline> circle_outline(const ShapeGeometry& g) {
    // Only r is required, and it must be above zero; a missing cx or cy is 0.
    if (!g.r || !(*g.r > 0.0)) return std::nullopt;
    return ellipse_arcs(g.cx.value_or(0.0), g.cy.value_or(0.0), *g.r, *g.r);
}

std::optional<ShapeOutline> ellipse_outline(const ShapeGeometry& g) {
    const auto rx_number = radius(g.rx);
    const auto ry_number = radius(g.ry);
    // An auto radius takes the other's value. When both are auto, both are 0 and the ellipse is
    // turned away, as it is whenever either radius is not above zero.
    const double rx = rx_number ? *rx_number : ry_number.value_or(0.0);
    const double ry = ry_number ? *ry_number : rx;
    if (!(rx > 0.0) || !(ry > 0.0)) return std::nullopt;
    return ellipse_arcs(g.cx.value_or(0.0), g.cy.value_or(0.0), rx, ry);
}

// Never none: every missing coordinate is 0, and a zero-length line still gets its text.
ShapeOutline line_outline(const ShapeGeometry& g) {
    return drawn_outline(
        pathdata::line_text(g.x1.value_or(0.0), g.y1.value_or(0.0), g.x2.value_or(0.0), g.y2.value_or(0.0)));
}

std::optional<ShapeOutline> poly_outline(const ShapeGeometry& g, bool closed) {
    // pair_numbers drops an odd last number, so "0 0 10 10 5" gives two points. A single number
    // gives no points, which turns the shape away.
    const std::vector<double> numbers = pathdata::parse_number_list(g.points);
    const std::vector<pathdata::Point> points = pair_numbers(numbers);
    if (points.empty()) return std::nullopt;
    std::string text = pathdata::polyline_text(points);
    // Only a polygon closes its outline.
    if (closed) text.push_back('Z');
    return drawn_outline(std::move(text));
}

// The outline of a convertible shape, by its name; none for other elements
// and for shapes whose required sizes are missing or not positive.
std::optional<ShapeOutline> shape_outline(const ShapeGeometry& g) {
    // Compared case-sensitively on the local name; any other element gives none.
    if (g.shape == "rect") return rect_outline(g);
    if (g.shape == "circle") return circle_outline(g);
    if (g.shape == "ellipse") return ellipse_outline(g);
    if (g.shape == "line") return line_outline(g);
    if (g.shape == "polyline") return poly_outline(g, false);
    if (g.shape == "polygon") return poly_outline(g, true);
    return std::nullopt;
}

// The outline's path, none when a number in it is not finite (the text
// does not read) or a segment's span overflows: an ellipse whose diameter
// passes the double range has an arc that no reader can draw.
std::optional<pathdata::PathData> read_outline(const ShapeOutline& outline) {
    auto path = pathdata::parse_path_data(outline.text);
    if (!path || !pathdata::item_spans_are_finite(path->items)) return std::nullopt;
    return std::move(*path);
}

}  // namespace

ShapeGeometry shape_geometry_of(const XmlElement& element) {
    // Gives none when the attribute is absent or read_first_number finds no number in it. Only the
    // attributes of the element's own shape are read, and the rest stay none.
    const auto number = [&element](std::string_view name) -> std::optional<double> {
        const auto text = get_attr_local(element, name);
        if (!text) return std::nullopt;
        return read_first_number(*text);
    };
    ShapeGeometry g;
    g.shape = local_name(element.name);
    if (g.shape == "rect") {
        g.x = number("x");
        g.y = number("y");
        g.width = number("width");
        g.height = number("height");
        g.rx = number("rx");
        g.ry = number("ry");
    } else if (g.shape == "circle" || g.shape == "ellipse") {
        g.cx = number("cx");
        g.cy = number("cy");
        if (g.shape == "circle") {
            g.r = number("r");
        } else {
            g.rx = number("rx");
            g.ry = number("ry");
        }
    } else if (g.shape == "line") {
        g.x1 = number("x1");
        g.y1 = number("y1");
        g.x2 = number("x2");
        g.y2 = number("y2");
    } else if (g.shape == "polyline" || g.shape == "polygon") {
        // An absent list reads as empty text.
        g.points = get_attr_local(element, "points").value_or("");
    }
    return g;
}

std::optional<std::string> shape_geometry_path_d(const ShapeGeometry& geometry, std::optional<std::size_t> precision) {
    const std::size_t decimals = precision.value_or(kDefaultShapePrecision);
    const std::optional<ShapeOutline> outline = shape_outline(geometry);
    if (!outline) return std::nullopt;
    // A plain rectangle is written from its four numbers by rect_to_path_data with zero radii,
    // then put through the "closed" optimizer; its outline text is not used here. Every other
    // shape is parsed and written absolute.
    if (const auto& rect = outline->plain_rect) {
        const auto text = pathdata::rect_to_path_data((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3], 0.0, 0.0,
                                                      decimals, true);
        if (!text) return std::nullopt;
        return optimize_closed_path_text(*text, decimals);
    }
    const std::optional<pathdata::PathData> path = read_outline(*outline);
    if (!path) return std::nullopt;
    return write_shape_path_data(*path, decimals);
}

// Parses the same outline as shape_geometry_path_d but stops before any rounding.
std::optional<pathdata::PathData> shape_geometry_outline(const ShapeGeometry& geometry) {
    const std::optional<ShapeOutline> outline = shape_outline(geometry);
    if (!outline) return std::nullopt;
    return read_outline(*outline);
}

std::optional<std::string> shape_element_to_path_d(const XmlElement& element, std::optional<std::size_t> precision) {
    return shape_geometry_path_d(shape_geometry_of(element), precision);
}

std::optional<pathdata::PathData> shape_element_outline(const XmlElement& element) {
    return shape_geometry_outline(shape_geometry_of(element));
}

std::optional<std::string> optimize_closed_path_text(std::string_view path_text, std::size_t decimals) {
    auto path = pathdata::parse_path_data(path_text);
    if (!path) return std::nullopt;
    // A failing optimization gives none rather than the unoptimized path.
    if (!pathdata::optimize_path(*path, "closed")) return std::nullopt;
    return pathdata::write_path_data(*path, decimals, true);
}

std::string write_shape_path_data(const pathdata::PathData& path, std::size_t decimals) {
    return pathdata::write_path_data(path.items, decimals, {.minify = true}, pathdata::PathPassFlags{},
                                     pathdata::ArcRounding::Faithful);
}

std::vector<pathdata::Point> pair_numbers(std::span<const double> numbers) {
    std::vector<pathdata::Point> points;
    points.reserve(numbers.size() / 2);
    // Stepping two at a time while i + 1 is in range leaves out a lone last number; 5 numbers give
    // 2 points, which is the count reserve asks for.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.push_back(pathdata::Point{numbers[i], numbers[i + 1]});
    }
    return points;
}

}  // namespace krelo::svg
