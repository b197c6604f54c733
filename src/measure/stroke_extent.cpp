#include "measure/stroke_extent.h"

#include <cmath>

#include "base/white_space.h"
#include "svg/element_utils.h"
#include "svg/user_units.h"

namespace krelo::measure {

namespace {

// The value of the last declaration of `name` in a style text, as the
// declaration reader reads it.
std::optional<std::string> declared(std::string_view style, std::string_view name) {
    std::optional<std::string> value;
    svg::for_each_css_declaration(style, [&](std::string_view declared_name, std::string_view declared_value) {
        if (declared_name == name) value = std::string(declared_value);
    });
    return value;
}

// One property: the own declaration, else the attribute, else inherited.
std::optional<std::string> property(const svg::XmlElement& element, std::optional<std::string_view> style,
                                    std::string_view name, const std::optional<std::string>& inherited) {
    std::optional<std::string> own = style ? declared(*style, name) : std::nullopt;
    if (!own) {
        if (const auto attribute = svg::get_attr_local(element, name)) own = std::string(*attribute);
    }
    if (!own || trim_white_space(*own) == "inherit") return inherited;
    return own;
}

}  // namespace

StrokeStyle element_stroke(const svg::XmlElement& element, const StrokeStyle& parent) {
    std::optional<std::string_view> style = svg::get_attr_local(element, "style");
    // Most style texts say nothing of strokes (a comment may join the bytes
    // around it, so a text with one is always read).
    if (style && style->find("stroke") == std::string_view::npos && style->find("/*") == std::string_view::npos) {
        style.reset();
    }
    return StrokeStyle{property(element, style, "stroke", parent.paint),
                       property(element, style, "stroke-width", parent.width)};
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
