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

// The first number of attribute `name` (looked up by local name); none when
// the attribute is absent or holds no number.
std::optional<double> attr_number(const XmlElement& element, std::string_view name) {
    const auto text = get_attr_local(element, name);
    if (!text) return std::nullopt;
    return read_first_number(*text);
}

double attr_number_or_zero(const XmlElement& element, std::string_view name) {
    return attr_number(element, name).value_or(0.0);
}

using pathdata::fill_number_template;

// A shape's outline before any rounding: path text whose numbers are the
// shape's own, in full precision. A plain rectangle (no corner radii) keeps
// its four numbers too: its written form comes from the rectangle builder
// and the "closed" optimizer profile.
struct ShapeOutline {
    std::string text;
    std::optional<std::array<double, 4>> plain_rect;  // x, y, width, height
};

// The outline of any shape but a plain rectangle.
ShapeOutline drawn_outline(std::string text) { return ShapeOutline{std::move(text), std::nullopt}; }

std::optional<ShapeOutline> rect_outline(const XmlElement& element) {
    const double x = attr_number_or_zero(element, "x");
    const double y = attr_number_or_zero(element, "y");
    const double w = attr_number_or_zero(element, "width");
    const auto height = attr_number(element, "height");
    if (!height || !(w > 0.0) || !(*height > 0.0)) return std::nullopt;
    const double h = *height;

    const auto rx_number = attr_number(element, "rx");
    const auto ry_number = attr_number(element, "ry");
    double rx = rx_number ? *rx_number : ry_number.value_or(0.0);
    double ry = ry_number ? *ry_number : rx;
    rx = pathdata::clamp_corner_radius(rx, w / 2.0);
    ry = pathdata::clamp_corner_radius(ry, h / 2.0);

    if (rx == 0.0 && ry == 0.0) {
        return ShapeOutline{pathdata::rect_corners_text(x, y, w, h), std::array<double, 4>{x, y, w, h}};
    }
    return drawn_outline(fill_number_template(
        "M{} {}H{}A{} {} 0 0 1 {} {}V{}A{} {} 0 0 1 {} {}H{}A{} {} 0 0 1 {} {}V{}A{} {} 0 0 1 {} {}Z",
        {x + rx, y, x + w - rx, rx, ry, x + w, y + ry, y + h - ry, rx, ry, x + w - rx, y + h, x + rx,
         rx, ry, x, y + h - ry, y + ry, rx, ry, x + rx, y}));
}

// Two half-ellipse arcs from the left point through the right one and back.
ShapeOutline ellipse_arcs(double cx, double cy, double rx, double ry) {
    return drawn_outline(fill_number_template("M{} {}A{} {} 0 1 0 {} {}A{} {} 0 1 0 {} {}Z",
                                              {cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy}));
}

std::optional<ShapeOutline> circle_outline(const XmlElement& element) {
    const double cx = attr_number_or_zero(element, "cx");
    const double cy = attr_number_or_zero(element, "cy");
    const auto r = attr_number(element, "r");
    if (!r || !(*r > 0.0)) return std::nullopt;
    return ellipse_arcs(cx, cy, *r, *r);
}

std::optional<ShapeOutline> ellipse_outline(const XmlElement& element) {
    const double cx = attr_number_or_zero(element, "cx");
    const double cy = attr_number_or_zero(element, "cy");
    const double rx = attr_number_or_zero(element, "rx");
    const auto ry = attr_number(element, "ry");
    if (!ry || !(rx > 0.0) || !(*ry > 0.0)) return std::nullopt;
    return ellipse_arcs(cx, cy, rx, *ry);
}

ShapeOutline line_outline(const XmlElement& element) {
    return drawn_outline(pathdata::line_text(attr_number_or_zero(element, "x1"), attr_number_or_zero(element, "y1"),
                                             attr_number_or_zero(element, "x2"), attr_number_or_zero(element, "y2")));
}

std::optional<ShapeOutline> poly_outline(const XmlElement& element, bool closed) {
    const std::vector<double> numbers =
        pathdata::parse_number_list(get_attr_local(element, "points").value_or(""));
    const std::vector<pathdata::Point> points = pair_numbers(numbers);
    if (points.empty()) return std::nullopt;
    std::string text = pathdata::polyline_text(points);
    if (closed) text.push_back('Z');
    return drawn_outline(std::move(text));
}

// The outline of a convertible shape, by the element's local name; none for
// other elements and for shapes whose required sizes are missing or not
// positive.
std::optional<ShapeOutline> shape_outline(const XmlElement& element) {
    const std::string_view name = local_name(element.name);
    if (name == "rect") return rect_outline(element);
    if (name == "circle") return circle_outline(element);
    if (name == "ellipse") return ellipse_outline(element);
    if (name == "line") return line_outline(element);
    if (name == "polyline") return poly_outline(element, false);
    if (name == "polygon") return poly_outline(element, true);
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

std::optional<std::string> shape_element_to_path_d(const XmlElement& element,
                                                   std::optional<std::size_t> precision) {
    const std::size_t decimals = precision.value_or(kDefaultShapePrecision);
    const std::optional<ShapeOutline> outline = shape_outline(element);
    if (!outline) return std::nullopt;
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

std::optional<pathdata::PathData> shape_element_outline(const XmlElement& element) {
    const std::optional<ShapeOutline> outline = shape_outline(element);
    if (!outline) return std::nullopt;
    return read_outline(*outline);
}

std::optional<std::string> optimize_closed_path_text(std::string_view path_text, std::size_t decimals) {
    auto path = pathdata::parse_path_data(path_text);
    if (!path) return std::nullopt;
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
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.push_back(pathdata::Point{numbers[i], numbers[i + 1]});
    }
    return points;
}

}  // namespace krelo::svg
