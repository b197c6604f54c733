/*
 * Resolves the stroke width option to either a parsed number above zero or, for "auto", twice a
 * trimmed middle value of the distances under the skeleton, in user units.
 */
#include "centerline/stroke_width.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/decimal.h"

namespace krelo::centerline {
namespace {

Result<double> estimate_from_skeleton(const PixelSet& skeleton, const DistanceMap& distances, double scale) {
    std::vector<double> values;
    for (const Cell& cell : skeleton.cells()) {
        const auto distance = distances.at(cell);
        if (distance && *distance > 0.0) values.push_back(*distance / scale);
    }
    if (values.empty()) return fail("Could not estimate stroke width from skeleton distances");
    std::sort(values.begin(), values.end());
    const auto n = static_cast<double>(values.size());
    const auto lo = static_cast<std::size_t>(0.15 * n);
    // The lo + 1 floor keeps the range non-empty, so for n = 1 the single value is used.
    const std::size_t hi = std::min(values.size(), std::max(static_cast<std::size_t>(0.85 * n), lo + 1));
    return 2.0 * values[lo + (hi - lo) / 2];
}

}  // namespace

Result<double> resolve_stroke_width(std::string_view text, const PixelSet& skeleton, const DistanceMap& distances,
                                    double scale) {
    if (text == "auto") return estimate_from_skeleton(skeleton, distances, scale);
    const auto width = read_real(text);
    if (!width) return fail("--stroke-width must be a number or 'auto'");
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(*width > 0.0)) return fail("--stroke-width must be greater than zero");
    return *width;
}

}  // namespace krelo::centerline
