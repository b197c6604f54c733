#include "measure/fit_viewbox.h"

#include <cmath>

#include "measure/path_reports.h"
#include "measure/svg_metrics.h"
#include "svg/viewbox.h"

namespace krelo::measure {

Result<std::string> fit_viewbox_to_content(std::string_view svg_text, double padding,
                                           std::optional<std::size_t> precision, bool remove_dimensions) {
    const SvgMeasurement measured = measure_svg(svg_text, std::nullopt, kDefaultLengthError);
    if (const json::Value* error = measured.report.find("error"); error && error->is_string()) {
        return fail_value_error(error->as_string());
    }
    if (measured.non_finite) return fail_value_error("Cannot fit viewBox: SVG geometry has non-finite coordinates");
    if (!measured.union_box) return fail_value_error("Cannot fit viewBox: SVG has no measurable geometry");
    const double pad = padding > 0.0 ? padding : 0.0;
    if (!std::isfinite(pad)) return fail_value_error("Cannot fit viewBox: padding must be finite");

    const BoundingBox& box = *measured.union_box;
    const double x = box.x - pad;
    const double y = box.y - pad;
    const double width = (box.x2 - box.x) + (pad + pad);
    const double height = (pad + pad) + (box.y2 - box.y);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) {
        return fail_value_error("Cannot fit viewBox: padded box is not finite");
    }
    auto text = svg::set_svg_viewbox(svg_text, svg::format_viewbox_numbers(x, y, width, height), precision,
                                     remove_dimensions);
    if (!text) return fail_value_error(text.error().message);
    return text;
}

}  // namespace krelo::measure
