#include "measure/fit_viewbox.h"

#include <algorithm>
#include <cmath>

#include "base/finite.h"
#include "measure/path_reports.h"
#include "measure/svg_metrics.h"
#include "svg/drawn_elements.h"
#include "svg/viewbox.h"

namespace krelo::measure {

namespace {

// How close, in units of the last decimal kept, a value must lie to a step
// to count as on it: the rounding noise of transformed geometry (a turn by
// 90 degrees leaves 6e-15 where 0 was meant) should not widen the box by a
// step. In a drawing whose coordinates are all small, the noise is smaller
// still: there a value counts as on a step only within 2^-40 of the box's
// largest coordinate magnitude, so a drawing in tiny units is not rounded
// away.
constexpr double kStepSlack = 1e-6;
constexpr double kRelativeSlack = 0x1p-40;

// `value` rounded to `decimals` decimals away from the content: down for a
// lower bound, up for an upper one (a value within `slack` of a step takes
// that step). The result is a double that the number writer prints with
// those decimals. A value with no digit to drop at that many decimals stays
// as it is.
double round_outward(double value, std::size_t decimals, bool up, double slack) {
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 0x1p52) return value;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) <= slack * scale) return nearest / scale;
    const double step = up ? std::ceil(scaled) : std::floor(scaled);
    return step / scale;
}

// The size from `low` (a bound already rounded) that reaches `high`,
// rounded up: one step more where rounding the difference fell short (in a
// drawing far smaller than a step, the difference rounds to the step below).
double round_size_up(double low, double high, std::size_t decimals, double slack) {
    const double size = round_outward(high - low, decimals, true, slack);
    if (low + size < high - slack) return size + std::pow(10.0, -static_cast<double>(decimals));
    return size;
}

// The report's first warning of a length left unresolved, which left its
// element out of the box.
std::optional<std::string_view> first_unresolved_length(const json::Value& report) {
    const json::Value* warnings = report.find("warnings");
    if (warnings == nullptr || !warnings->is_array()) return std::nullopt;
    for (const json::Value& warning : warnings->as_array()) {
        if (warning.is_string() && warning.as_string().starts_with(svg::kUnresolvedLengthLead)) {
            return std::string_view(warning.as_string());
        }
    }
    return std::nullopt;
}

}  // namespace

Result<std::string> fit_viewbox_to_content(std::string_view svg_text, double padding,
                                           std::optional<std::size_t> precision, bool remove_dimensions) {
    const SvgMeasurement measured = measure_svg(svg_text, std::nullopt, kDefaultLengthError);
    if (const json::Value* error = measured.report.find("error"); error && error->is_string()) {
        return fail_value_error(error->as_string());
    }
    if (measured.non_finite) return fail_value_error("Cannot fit viewBox: SVG geometry has non-finite coordinates");
    if (!measured.ink_box) {
        std::string message = "Cannot fit viewBox: SVG has no measurable geometry";
        if (const auto unresolved = first_unresolved_length(measured.report)) {
            message += " (";
            message += *unresolved;
            message += ")";
        }
        return fail_value_error(message);
    }
    const double pad = padding > 0.0 ? padding : 0.0;
    if (!std::isfinite(pad)) return fail_value_error("Cannot fit viewBox: padding must be finite");

    const BoundingBox& box = *measured.ink_box;
    const double low_x = box.x - pad;
    const double low_y = box.y - pad;
    const double high_x = box.x2 + pad;
    const double high_y = box.y2 + pad;
    // The numbers keep at most kDefaultViewBoxPrecision (6) decimals, fewer
    // when the caller's precision asks for fewer.
    const std::size_t decimals = std::min(precision.value_or(svg::kDefaultViewBoxPrecision),
                                          svg::kDefaultViewBoxPrecision);
    const double magnitude = std::fmax(std::fmax(std::fabs(low_x), std::fabs(low_y)),
                                       std::fmax(std::fabs(high_x), std::fabs(high_y)));
    const double slack = std::fmin(kStepSlack * std::pow(10.0, -static_cast<double>(decimals)),
                                   kRelativeSlack * magnitude);
    const double x = round_outward(low_x, decimals, false, slack);
    const double y = round_outward(low_y, decimals, false, slack);
    const double width = round_size_up(x, high_x, decimals, slack);
    const double height = round_size_up(y, high_y, decimals, slack);
    if (!all_finite({low_x, low_y, high_x, high_y, x, y, width, height})) {
        return fail_value_error("Cannot fit viewBox: padded box is not finite");
    }
    auto text = svg::set_svg_viewbox(svg_text, svg::format_viewbox_numbers(x, y, width, height, decimals), precision,
                                     remove_dimensions);
    if (!text) return fail_value_error(text.error().message);
    return text;
}

}  // namespace krelo::measure
