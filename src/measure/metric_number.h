#pragma once
// The number rule of the measurement reports.

#include <cstdint>
#include <optional>

#include "json/json_value.h"

namespace krelo::measure {

// How many decimals report numbers are rounded to; absent: not rounded.
using Decimals = std::optional<std::uint64_t>;

// From this many decimals on, 10^d is no longer a finite double, so every
// rounded number is null.
inline constexpr std::uint64_t kFirstUnroundableDecimals = 309;

// `value` rounded to `decimals` places as round(value·10^d)/10^d (halves away
// from zero, the sign of a zero kept), or as it is without decimals. A
// finite value whose product value·10^d overflows is returned as it is (a
// double that large holds no digit at 10^-d to round away). The result is
// not finite for a non-finite value, and for any value once d >= 309 (NaN
// then, without computing 10^d).
double round_metric(double value, Decimals decimals);

// round_metric as a JSON float, or null when not finite.
json::Value metric_json_number(double value, Decimals decimals);

}  // namespace krelo::measure
