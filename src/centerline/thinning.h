#pragma once
// Thinning a mask of cells to a skeleton one cell wide.

#include <cstdint>

#include "base/result.h"
#include "centerline/pixel_set.h"

namespace krelo::centerline {

// The two-sub-iteration parallel thinning of Zhang and Suen on a grid of
// `height` rows and `width` columns. A pass is sub-iteration 1 then
// sub-iteration 2; passes run until one removes nothing. A sub-iteration
// marks every member P off the grid's outermost rows and columns with
// 2 <= B <= 6 and A = 1 (B: members among its 8 neighbours; A: empty-to-
// member changes going once around from N) and, in sub-iteration 1,
// N*E*S = 0 and E*S*W = 0, in sub-iteration 2, N*E*W = 0 and N*S*W = 0;
// all marks are read from the set as the sub-iteration began and removed
// together. Fails with "Skeletonization produced an empty centerline" when
// nothing is left. The mask is not changed.
//
// Only cells whose neighbourhood changed since their last test are tested
// again, which gives the same skeleton as testing every cell in every pass.
Result<PixelSet> thin_pixel_set(const PixelSet& mask, std::uint64_t height, std::uint64_t width);

}  // namespace krelo::centerline
