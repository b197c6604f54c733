#include "measure/fit_viewbox.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "base/finite.h"
#include "measure/path_reports.h"
#include "measure/stroke_extent.h"
#include "measure/svg_metrics.h"
#include "svg/aspect_ratio.h"
#include "svg/drawn_elements.h"
#include "svg/element_utils.h"
#include "svg/svg_document.h"
#include "svg/user_units.h"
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

// The root viewport the fitted document opens, as far as the document
// decides it: its width and height in host units where they stay and are
// absolute lengths (a percentage, or a side that is absent or removed, is
// the host's to decide), and whether its preserveAspectRatio is "none",
// which scales each axis on its own.
struct FittedViewport {
    std::optional<double> width;
    std::optional<double> height;
    bool stretch = false;
};

std::optional<double> host_side(const svg::XmlElement& root, std::string_view attribute, svg::LengthAxis axis) {
    const auto text = svg::get_attr_local(root, attribute);
    if (!text) return std::nullopt;
    const svg::LengthReading reading = svg::resolve_length(*text, axis, svg::LengthContext{});
    if (!reading.value || !std::isfinite(*reading.value) || !(*reading.value > 0.0)) return std::nullopt;
    return reading.value;
}

FittedViewport fitted_viewport(std::string_view svg_text, bool remove_dimensions) {
    FittedViewport viewport;
    if (remove_dimensions) return viewport;
    const auto root = svg::parse_svg_document(svg_text);
    if (!root) return viewport;
    viewport.width = host_side(*root, "width", svg::LengthAxis::Horizontal);
    viewport.height = host_side(*root, "height", svg::LengthAxis::Vertical);
    viewport.stretch = svg::aspect_ratio_of(svg::get_attr_local(*root, "preserveAspectRatio")).align == "none";
    return viewport;
}

// The largest scale s at which `fill(s)` is at most 1; `otherwise` when no
// scale fits. `fill` is convex in s (see fitted_scale), so it is searched
// over the exponent of s: first its least value, then the largest exponent
// above that which still fits. A fill that fits at every scale up to
// 2^1000 gives 1.
double largest_fitting_scale(const std::function<double(double)>& fill, double otherwise) {
    const auto at = [&fill](double exponent) { return fill(std::exp2(exponent)); };
    double low = -1000.0;
    double high = 1000.0;
    for (int round = 0; round < 200; ++round) {
        const double left = low + (high - low) / 3.0;
        const double right = high - (high - low) / 3.0;
        if (at(left) <= at(right)) {
            high = right;
        } else {
            low = left;
        }
    }
    double fits = low;
    if (!(at(fits) <= 1.0)) return otherwise;
    double beyond = 1000.0;
    if (at(beyond) <= 1.0) return 1.0;
    for (int round = 0; round < 200 && beyond - fits > 1e-12; ++round) {
        const double middle = (fits + beyond) / 2.0;
        (at(middle) <= 1.0 ? fits : beyond) = middle;
    }
    return std::exp2(fits);
}

// The scale of the fitted root viewport (host units per root unit), on
// which the reach of strokes drawn in host units depends while it depends
// in turn on the box they give. With a size the document fixes, the scale
// is the largest at which the padded box measured at that scale fits that
// size (so a stroke is measured at least as wide as it is drawn: the box
// never cuts it, and is as tight as that allows); where no scale fits (a
// stroke wider than the viewport), the scale the content would have
// without those strokes. Along a side the host decides, the document is
// taken as drawn at its viewBox's size, one host unit per root unit. The
// part of the box along an axis at scale s, times s, is a sum of maxima of
// functions linear in s, hence convex.
ViewportScale fitted_scale(const BoundingBox& ink, std::span<const HostStroke> strokes, double pad,
                           const FittedViewport& viewport) {
    const auto fill = [&](double scale, bool along_x, bool along_y, std::span<const HostStroke> counted) {
        const BoundingBox box = ink_with_host_strokes(ink, counted, ViewportScale{scale, scale});
        double most = 0.0;
        if (along_x) most = std::max(most, scale * (box.x2 - box.x + 2.0 * pad) / *viewport.width);
        if (along_y) most = std::max(most, scale * (box.y2 - box.y + 2.0 * pad) / *viewport.height);
        return std::isnan(most) ? std::numeric_limits<double>::infinity() : most;
    };
    const auto scale_along = [&](bool along_x, bool along_y) {
        const double without = largest_fitting_scale([&](double s) { return fill(s, along_x, along_y, {}); }, 1.0);
        return largest_fitting_scale([&](double s) { return fill(s, along_x, along_y, strokes); }, without);
    };
    const bool by_width = viewport.width.has_value();
    const bool by_height = viewport.height.has_value();
    if (!by_width && !by_height) return ViewportScale{1.0, 1.0};
    if (viewport.stretch && by_width && by_height) {
        return ViewportScale{scale_along(true, false), scale_along(false, true)};
    }
    const double scale = scale_along(by_width, by_height);
    return ViewportScale{scale, scale};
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

    BoundingBox box = *measured.ink_box;
    if (!measured.host_strokes.empty()) {
        const ViewportScale scale =
            fitted_scale(box, measured.host_strokes, pad, fitted_viewport(svg_text, remove_dimensions));
        box = ink_with_host_strokes(box, measured.host_strokes, scale);
    }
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
