#pragma once
// Size arithmetic that cannot wrap: raster sizes and piece counts come from
// user numbers of any magnitude, so their products and sums stop at the
// largest value instead, and every budget check then refuses them.

#include <cmath>
#include <cstdint>
#include <limits>

namespace krelo::centerline {

inline constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// A float as an unsigned 64-bit count: NaN and values below zero give 0,
// values beyond the range give the largest count, others are cut toward zero.
inline std::uint64_t saturating_u64(double value) {
    if (!(value > 0.0)) return 0;
    if (!(value < 18446744073709551616.0)) return kSaturated;
    return static_cast<std::uint64_t>(value);
}

// A float as a signed 64-bit integer: NaN gives 0, values beyond the range
// the nearest end of it, others are cut toward zero.
inline std::int64_t saturating_i64(double value) {
    if (std::isnan(value)) return 0;
    if (!(value < 9223372036854775808.0)) return std::numeric_limits<std::int64_t>::max();
    if (!(value >= -9223372036854775808.0)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kSaturated : sum;
}

inline std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

}  // namespace krelo::centerline
