/*
 * Works out how far an element's stroke reaches past its geometry. element_stroke settles stroke,
 * stroke-width and vector-effect from the element's declarations against the parent's settled
 * style. stroke_half_width turns that style into half a width in user units, stroke_reach carries
 * it through a matrix, and ink_with_host_strokes grows a root-space box by the non-scaling
 * strokes. Each element's result serves as the parent of its children, so inherited values and any
 * doubtful value flow downward.
 */
#include "measure/stroke_extent.h"

#include <cmath>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/declared_value.h"
#include "svg/user_units.h"

namespace krelo::measure {

namespace {

// One property: the element's declared value, else the inherited one. A
// value that may not parse is noted in `unknown`.
std::optional<std::string> property(const svg::DeclaredStyle& style, std::string_view name,
                                    const std::optional<std::string>& inherited,
                                    std::optional<std::pair<std::string, std::string>>& unknown) {
    const std::optional<svg::DeclaredValue> declared = style.declared(name);
    if (!declared) return inherited;
    const std::optional<std::string_view> own = declared->text;
    // Only the first doubtful value is kept: one already inherited, or noted for an earlier
    // property, is not overwritten.
    if (!declared->sure && !unknown) unknown.emplace(std::string(name), std::string(*own));
    // Tested before the CSS-wide keyword check, so "initial" gives no value instead of the
    // inherited one.
    if (equals_ignoring_ascii_case(*own, "initial")) return std::nullopt;
    if (svg::is_css_wide_keyword(*own)) return inherited;
    return std::string(*own);
}

}  // namespace

StrokeStyle element_stroke(const svg::DeclaredStyle& style, const StrokeStyle& parent) {
    StrokeStyle stroke;
    // Copied before the properties are read, so a doubt inherited from the parent stays.
    stroke.unknown = parent.unknown;
    stroke.paint = property(style, "stroke", parent.paint, stroke.unknown);
    stroke.width = property(style, "stroke-width", parent.width, stroke.unknown);
    if (const std::optional<svg::DeclaredValue> effect = style.declared("vector-effect")) {
        // The default is false and nothing is copied from the parent, so only the element's own
        // declaration can set it.
        stroke.non_scaling = equals_ignoring_ascii_case(trim_white_space(effect->text), "non-scaling-stroke");
        if (!effect->sure && !stroke.unknown) stroke.unknown.emplace("vector-effect", std::string(effect->text));
    }
    return stroke;
}

std::optional<double> stroke_half_width(const StrokeStyle& style, const svg::LengthContext& lengths) {
    // With no paint in force, or "none", nothing is painted past the geometry, whatever the width.
    if (!style.paint || trim_white_space(*style.paint) == "none") return 0.0;
    double width = 1.0;
    if (style.width) {
        const svg::LengthReading reading = svg::resolve_length(*style.width, svg::LengthAxis::Other, lengths);
        if (reading.unresolved) return std::nullopt;
        // A negative, non-finite or missing value keeps the width of 1: "-2" gives a half width of
        // 0.5.
        if (reading.value && std::isfinite(*reading.value) && *reading.value >= 0.0) width = *reading.value;
    }
    return width * 0.5;
}

pathdata::Point stroke_reach(double half_width, const pathdata::AffineMatrix& matrix) {
    // Returns early so that a non-finite matrix entry cannot turn a zero width into NaN (0 times
    // infinity).
    if (half_width == 0.0) return pathdata::Point{0.0, 0.0};
    // With a=3, c=4, b=0, d=1 and a half width of 0.5, the reach is (2.5, 0.5).
    return pathdata::Point{half_width * std::hypot(matrix.a, matrix.c), half_width * std::hypot(matrix.b, matrix.d)};
}

pathdata::BoundingBox ink_with_host_strokes(const pathdata::BoundingBox& ink, std::span<const HostStroke> strokes,
                                            ViewportScale scale) {
    // Held as an optional only to suit merge_box; it starts from `ink`, so it always has a value
    // when dereferenced.
    std::optional<pathdata::BoundingBox> box = ink;
    for (const HostStroke& stroke : strokes) {
        // Host units divided by host units per root unit: a half width of 2 at scale 4 grows each
        // side by 0.5.
        const double x = stroke.half_width / scale.x;
        const double y = stroke.half_width / scale.y;
        pathdata::merge_box(box, pathdata::BoundingBox{stroke.box.x - x, stroke.box.y - y, stroke.box.x2 + x,
                                                       stroke.box.y2 + y});
    }
    return *box;
}

}  // namespace krelo::measure
