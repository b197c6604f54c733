#pragma once
// The point that lies a given distance along a path.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo::measure {

// The compact JSON text {"x":..,"y":..} of the point `distance` along the
// path (coordinates unrounded, a non-finite one as null): the first
// segment's start for a distance of 0 or less, the last segment's end past
// the end, for an infinite distance and for a NaN distance. Segments are
// walked at the tolerance `error` (floored_tolerance), with `error` 0.01
// when absent; on a cubic the parameter is found by 32 rounds of bisection
// over lengths at error / 10, continued while the lengths at the
// interval's ends differ by more than the error and it can still be
// halved; on a piece of
// an arc the point follows the ellipse (ellipse_span_point at error / 10).
// Each curve's length has its own relative floor, so no tolerance is fixed
// in absolute units: a drawing in tiny units gives the point of the same
// drawing scaled up.
// Failures are of the ValueError kind: the message of
// measure_segments_from_path, or "Path contains no drawable segments".
Result<std::string> point_at_length(std::string_view text, double distance, std::optional<double> error);

}  // namespace krelo::measure
