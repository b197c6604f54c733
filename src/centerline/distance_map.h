#pragma once
// Distances of mask cells to the nearest cell outside the mask.

#include <cstdint>
#include <optional>
#include <vector>

#include "centerline/pixel_set.h"

namespace krelo::centerline {

// The chamfer distance of every cell of a mask, in cells.
// Invariant: `values_` covers the mask's window; a mask cell holds its
// distance (at least 1), a cell outside the mask 0, and a margin cell
// outside the grid +infinity.
class DistanceMap {
  public:
    DistanceMap(CellWindow window, std::vector<double> values) : window_(window), values_(std::move(values)) {}

    // The distance of a mask cell; none for any other cell.
    std::optional<double> at(Cell cell) const;

  private:
    CellWindow window_;
    std::vector<double> values_;
};

// The two-pass chamfer distance on a grid of `height` rows and `width`
// columns, weight 1 to the four edge neighbours and sqrt(2) =
// 1.4142135623730951 to the diagonal ones: mask cells start at 1e12, all
// others at 0; a forward sweep (rows down, columns right) lowers every mask
// cell to the least of its value and left + 1, upper left + sqrt(2), up + 1,
// upper right + sqrt(2); a backward sweep (rows up, columns left) likewise
// with right, lower right, down and lower left. Neighbours outside the grid
// take no part.
//
// Only the mask's window is swept: the cells outside it are out of the mask
// and at least one cell away from every member, so the values are those of
// the whole grid.
DistanceMap distance_transform(const PixelSet& mask, std::uint64_t height, std::uint64_t width);

}  // namespace krelo::centerline
