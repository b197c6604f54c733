#pragma once
// Fitting a document's root viewBox to its measured content.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo::measure {

// Sets the root viewBox of `svg_text` (markup) to the box of what its
// measured content paints (what a renderer draws, see measure_svg;
// svg_metrics' geometry, unrounded, error 0.01,
// each element's box grown by the reach of its stroke) grown by `padding`
// on every side (a padding that is not above 0, NaN included, counts as 0).
// A stroke drawn in host units (vector-effect: non-scaling-stroke) reaches
// half its width in the pixels of the root viewport that the fitted
// document opens: the new viewBox mapped onto the root's width and height
// where they stay and are absolute lengths (the largest scale at which the
// padded box measured at that scale fits them; with preserveAspectRatio
// "none" each axis on its own), else one pixel per unit, as the document
// is drawn at its viewBox's size.
// The box is rounded outward to `precision` decimals, at most 6 (6 when
// absent): its minimum down, its maximum up, so no content falls outside.
// The four numbers are then handed to set_svg_viewbox with `precision` and
// `remove_dimensions`. Failures are of the ValueError kind, checked in this
// order: the report's error text; "Cannot fit viewBox: SVG geometry has
// non-finite coordinates" (so an infinite coordinate never turns into "inf"
// or a zero box); "Cannot fit viewBox: SVG has no measurable geometry"
// (followed by " (", the first warning of a length left unresolved, and
// ")" when such a length left its element out);
// "Cannot fit viewBox: padding must be finite"; "Cannot fit viewBox: padded
// box is not finite"; or the message of set_svg_viewbox.
Result<std::string> fit_viewbox_to_content(std::string_view svg_text, double padding,
                                           std::optional<std::size_t> precision, bool remove_dimensions);

}  // namespace krelo::measure
