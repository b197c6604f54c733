#pragma once
// The one test of "every number here is finite" (no NaN, no infinity), for
// the boxes, matrices and points that are refused or skipped when one of
// their numbers is not.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

namespace krelo {

inline bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

inline bool all_finite(std::initializer_list<double> values) {
    return all_finite(std::span<const double>(values.begin(), values.size()));
}

}  // namespace krelo
