#pragma once
// Shared helpers of the centerline tests: readable cells in failure
// messages, and blocks of cells.

#include <cstdint>
#include <ostream>
#include <vector>

#include "centerline/pixel_set.h"

namespace krelo::centerline {

inline void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.row << ", " << cell.col << ")"; }

}  // namespace krelo::centerline

namespace centerline_test {

// The cells of rows [r0, r1] and columns [c0, c1], row-major.
inline std::vector<krelo::centerline::Cell> block(std::uint64_t r0, std::uint64_t r1, std::uint64_t c0,
                                                  std::uint64_t c1) {
    std::vector<krelo::centerline::Cell> out;
    for (auto r = r0; r <= r1; ++r) {
        for (auto c = c0; c <= c1; ++c) out.push_back({r, c});
    }
    return out;
}

}  // namespace centerline_test
