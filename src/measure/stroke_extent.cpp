#include "measure/stroke_extent.h"

#include <cmath>

#include "base/white_space.h"
#include "svg/element_utils.h"
#include "svg/number_list.h"
#include "svg/user_units.h"

namespace krelo::measure {

namespace {

// The value of the last declaration of `name` in a style text, trimmed, as
// the style reader reads declarations.
std::optional<std::string_view> declared(std::string_view style, std::string_view name) {
    std::optional<std::string_view> value;
    for (std::string_view piece : svg::split_css_outside_nesting(style, ';')) {
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos || trim_white_space(piece.substr(0, colon)) != name) continue;
        value = trim_white_space(piece.substr(colon + 1));
    }
    return value;
}

// One property: the own declaration, else the attribute, else inherited.
std::optional<std::string_view> property(const svg::XmlElement& element, std::optional<std::string_view> style,
                                         std::string_view name, std::optional<std::string_view> inherited) {
    std::optional<std::string_view> own = style ? declared(*style, name) : std::nullopt;
    if (!own) own = svg::get_attr_local(element, name);
    if (!own || trim_white_space(*own) == "inherit") return inherited;
    return own;
}

}  // namespace

StrokeStyle element_stroke(const svg::XmlElement& element, const StrokeStyle& parent) {
    std::optional<std::string_view> style = svg::get_attr_local(element, "style");
    // Most style texts say nothing of strokes.
    if (style && style->find("stroke") == std::string_view::npos) style.reset();
    return StrokeStyle{property(element, style, "stroke", parent.paint),
                       property(element, style, "stroke-width", parent.width)};
}

double stroke_half_width(const StrokeStyle& style) {
    if (!style.paint || trim_white_space(*style.paint) == "none") return 0.0;
    double width = 1.0;
    if (style.width) {
        // Absolute units in user units ("1pt" paints 4/3 wide); a relative
        // unit, which needs the viewport or the font, by its plain number.
        std::optional<double> number = svg::length_in_user_units(*style.width);
        if (!number) number = svg::read_first_number(*style.width);
        if (number && std::isfinite(*number) && *number >= 0.0) width = *number;
    }
    return width * 0.5;
}

pathdata::Point stroke_reach(double half_width, const pathdata::AffineMatrix& matrix) {
    if (half_width == 0.0) return pathdata::Point{0.0, 0.0};
    return pathdata::Point{half_width * std::hypot(matrix.a, matrix.c), half_width * std::hypot(matrix.b, matrix.d)};
}

}  // namespace krelo::measure
