#pragma once
// The stroke width of the centerline output.

#include <string_view>

#include "base/result.h"
#include "centerline/distance_map.h"
#include "centerline/pixel_set.h"

namespace krelo::centerline {

// The stroke width in user units from the option text:
// - exactly "auto": estimated from the distances under the skeleton. Each
//   skeleton cell with a distance above 0 gives distance / scale; with the n
//   values sorted ascending, lo = floor(0.15 n), hi = min(n, max(floor(0.85
//   n), lo + 1)), the width is 2 * value[lo + (hi - lo) / 2]. Fails with
//   "Could not estimate stroke width from skeleton distances" when no cell
//   gives a value.
// - otherwise a number (optional sign, decimal digits with optional fraction
//   and exponent, or inf, infinity, nan in any case; nothing around it),
//   taken as it is: "--stroke-width must be a number or 'auto'" for other
//   text, "--stroke-width must be greater than zero" unless above 0.
Result<double> resolve_stroke_width(std::string_view text, const PixelSet& skeleton, const DistanceMap& distances,
                                    double scale);

}  // namespace krelo::centerline
