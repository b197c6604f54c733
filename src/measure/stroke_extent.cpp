#include "measure/stroke_extent.h"

#include <cmath>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/declared_value.h"
#include "svg/user_units.h"

namespace krelo::measure {

namespace {

// One property: the element's declared value, else the inherited one.
std::optional<std::string> property(const svg::DeclaredStyle& style, std::string_view name,
                                    const std::optional<std::string>& inherited) {
    const std::optional<std::string_view> own = style.value(name);
    if (!own) return inherited;
    if (equals_ignoring_ascii_case(*own, "initial")) return std::nullopt;
    if (svg::is_css_wide_keyword(*own)) return inherited;
    return std::string(*own);
}

}  // namespace

StrokeStyle element_stroke(const svg::DeclaredStyle& style, const StrokeStyle& parent) {
    const std::optional<std::string_view> effect = style.value("vector-effect");
    return StrokeStyle{property(style, "stroke", parent.paint), property(style, "stroke-width", parent.width),
                       effect && equals_ignoring_ascii_case(trim_white_space(*effect), "non-scaling-stroke")};
}

std::optional<double> stroke_half_width(const StrokeStyle& style, const svg::LengthContext& lengths) {
    if (!style.paint || trim_white_space(*style.paint) == "none") return 0.0;
    double width = 1.0;
    if (style.width) {
        const svg::LengthReading reading = svg::resolve_length(*style.width, svg::LengthAxis::Other, lengths);
        if (reading.unresolved) return std::nullopt;
        if (reading.value && std::isfinite(*reading.value) && *reading.value >= 0.0) width = *reading.value;
    }
    return width * 0.5;
}

pathdata::Point stroke_reach(double half_width, const pathdata::AffineMatrix& matrix) {
    if (half_width == 0.0) return pathdata::Point{0.0, 0.0};
    return pathdata::Point{half_width * std::hypot(matrix.a, matrix.c), half_width * std::hypot(matrix.b, matrix.d)};
}

pathdata::BoundingBox ink_with_host_strokes(const pathdata::BoundingBox& ink, std::span<const HostStroke> strokes,
                                            ViewportScale scale) {
    std::optional<pathdata::BoundingBox> box = ink;
    for (const HostStroke& stroke : strokes) {
        const double x = stroke.half_width / scale.x;
        const double y = stroke.half_width / scale.y;
        pathdata::merge_box(box, pathdata::BoundingBox{stroke.box.x - x, stroke.box.y - y, stroke.box.x2 + x,
                                                       stroke.box.y2 + y});
    }
    return *box;
}

}  // namespace krelo::measure
