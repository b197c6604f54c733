#pragma once
// Joining nearby pieces of a skeleton with straight lines of cells.

#include <cstdint>
#include <vector>

#include "centerline/pixel_set.h"

namespace krelo::centerline {

// The cells of the integer line (Bresenham, x the column, y the row) from
// `start` to `end`, both included, in drawing order; cells outside the grid
// of `height` rows and `width` columns are left out.
std::vector<Cell> bresenham_line(Cell start, Cell end, std::uint64_t height, std::uint64_t width);

// The skeleton with gaps of at most `gap` cells bridged. Nothing happens
// unless gap > 0. Otherwise, in at most 128 passes: split the set into
// components (ordered by smallest cell); among the endpoints of different
// components find the closest pair with distance <= gap, ties going to the
// pair met first when, for each component i and each later component k,
// each endpoint a of i and each endpoint b of k are taken in row-major
// order; draw the line from a to b. A pass stops the bridging when there
// are fewer than two components, no qualifying pair, or the line adds no
// cell. Never fails. The skeleton is taken by value: a caller that still
// needs it passes a copy, one that does not moves it in.
//
// The closest pair comes from a grid of buckets rather than comparing every
// pair, with the same result.
PixelSet bridge_pixel_gaps(PixelSet skeleton, std::uint64_t height, std::uint64_t width, double gap);

}  // namespace krelo::centerline
