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
    return StrokeStyle{property(style, "stroke", parent.paint), property(style, "stroke-width", parent.width)};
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

}  // namespace krelo::measure
