#include "measure/metric_number.h"

#include <cmath>
#include <limits>

namespace krelo::measure {

double round_metric(double value, Decimals decimals) {
    if (!decimals) return value;
    // Checked first, so a huge count is never narrowed or looped over.
    if (*decimals >= kFirstUnroundableDecimals) return std::numeric_limits<double>::quiet_NaN();
    const double scale = std::pow(10.0, static_cast<int>(*decimals));
    const double scaled = value * scale;
    // A finite value whose product overflows is at least 2^1024 / 10^d:
    // its last bit lies far above 10^-d, so it is its own rounding.
    if (std::isfinite(value) && !std::isfinite(scaled)) return value;
    return std::round(scaled) / scale;
}

json::Value metric_json_number(double value, Decimals decimals) {
    const double rounded = round_metric(value, decimals);
    if (!std::isfinite(rounded)) return json::Value(nullptr);
    return json::Value(rounded);
}

}  // namespace krelo::measure
