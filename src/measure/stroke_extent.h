#pragma once
// How far an element's stroke reaches beyond its geometry.
//
// Measurement boxes hold geometry only; a stroke paints half its width on
// either side of it. Fitting a viewBox to what is drawn grows each box by
// that half width, carried into the root's space by the element's matrix.

#include <optional>
#include <utility>
#include <span>
#include <string>
#include <string_view>

#include "pathdata/bounding_box.h"
#include "pathdata/path_model.h"
#include "svg/declared_value.h"
#include "svg/user_units.h"
#include "svg/xml_tree.h"

namespace krelo::measure {

// The stroke properties in force at an element, as declared or given.
struct StrokeStyle {
    std::optional<std::string> paint;  // "stroke"
    std::optional<std::string> width;  // "stroke-width"
    // "vector-effect: non-scaling-stroke": the width is in the host's units
    // (the pixels of the page the root is drawn in), whatever transforms
    // and viewports lie between; the element's own, never inherited.
    bool non_scaling = false;
    // The property and value, its own or inherited, that may not parse
    // (svg::DeclaredValue::sure): what the stroke is, is not known.
    std::optional<std::pair<std::string, std::string>> unknown;
};

// The element's stroke, from what it declares (`declared`,
// svg/declared_value.h: its style's deciding declaration, else its valid
// attribute): for "stroke" and "stroke-width" each, that value, else the
// parent's. "inherit" and "unset" take the parent's, "initial" none.
// `non_scaling` from its own "vector-effect" (the keyword in any ASCII case).
// A value that may not parse makes the stroke `unknown`, and so the
// parent's.
StrokeStyle element_stroke(const svg::DeclaredStyle& declared, const StrokeStyle& parent);

// Half the stroke width in the element's own units: 0 when no paint is in
// force or the paint is "none"; otherwise half the width text's length in
// user units where the element stands (resolve_length: "1pt" is 4/3, "1%"
// a hundredth of the viewport's normalised diagonal, "1em" the font size),
// the width being 1 when unset or when its text holds no finite length that
// is at least 0. None when the width's unit does not resolve there.
std::optional<double> stroke_half_width(const StrokeStyle& style, const svg::LengthContext& lengths);

// The reach of a pen of radius `half_width` under `matrix` along x and y:
// the half extents of the ellipse it becomes, half_width · hypot(a, c) and
// half_width · hypot(b, d).
pathdata::Point stroke_reach(double half_width, const pathdata::AffineMatrix& matrix);

// A stroke drawn in the host's units (StrokeStyle::non_scaling): the box of
// its geometry in the root's user space, and half its width in host units.
// How far it reaches in the root's units depends on the root viewport's
// scale: half_width / scale along each axis.
struct HostStroke {
    pathdata::BoundingBox box;
    double half_width = 0.0;
};

// The root viewport's scale along x and y: host units per root unit.
using ViewportScale = pathdata::Point;

// `ink` (in root units) merged with each host stroke's box grown by its
// half width at `scale`.
pathdata::BoundingBox ink_with_host_strokes(const pathdata::BoundingBox& ink, std::span<const HostStroke> strokes,
                                            ViewportScale scale);

}  // namespace krelo::measure
