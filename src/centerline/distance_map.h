#pragma once
// Distances of mask cells to the nearest cell outside the mask.

#include <cstdint>
#include <optional>
#include <vector>

#include "centerline/pixel_set.h"

namespace krelo::centerline {

// The chamfer distances, in cells, of the mask cells that were asked for.
// Invariant: `cells_` is in row-major order, without repeats; `values_[i]`
// is the distance of `cells_[i]` (at least 1).
class DistanceMap {
  public:
    DistanceMap() = default;
    DistanceMap(std::vector<Cell> cells, std::vector<double> values)
        : cells_(std::move(cells)), values_(std::move(values)) {}

    // The distance of a cell that was asked for and lies in the mask; none
    // for any other cell.
    std::optional<double> at(Cell cell) const;

  private:
    std::vector<Cell> cells_;
    std::vector<double> values_;
};

// The two-pass chamfer distance on a grid of `height` rows and `width`
// columns, weight 1 to the four edge neighbours and sqrt(2) =
// 1.4142135623730951 to the diagonal ones: mask cells start at 1e12, all
// others at 0; a forward sweep (rows down, columns right) lowers every mask
// cell to the least of its value and left + 1, upper left + sqrt(2), up + 1,
// upper right + sqrt(2); a backward sweep (rows up, columns left) likewise
// with right, lower right, down and lower left. Neighbours outside the grid
// take no part. The result keeps the distances of the mask cells that are
// also in `wanted` (the skeleton; the mask itself for every distance).
//
// Only the mask's window is swept: the cells outside it are out of the mask
// and at least one cell away from every member, so the values are those of
// the whole grid. The backward sweep needs the forward values of every row;
// rather than keeping them all, the forward sweep keeps the last row of
// every block of about sqrt(rows) rows and the backward sweep recomputes a
// block's rows from the row before it: the same arithmetic in the same
// order, in memory for about 2 sqrt(rows) rows instead of all of them.
DistanceMap distance_transform(const PixelSet& mask, std::uint64_t height, std::uint64_t width,
                               const PixelSet& wanted);

}  // namespace krelo::centerline
