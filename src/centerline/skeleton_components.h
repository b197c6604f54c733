#pragma once
// Splitting a set of cells into 8-connected components: the flood that gap
// bridging and chain extraction share.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "centerline/pixel_set.h"

namespace krelo::centerline {

// One maximal 8-connected group of cells, in the order a breadth-first flood
// from its smallest cell (row-major) found them: the first cell is the
// smallest, each later one a neighbour of an earlier one, neighbours taken
// in kNeighborOffsets order.
using Component = std::vector<Cell>;

// The components of the set, ordered by their smallest cells.
std::vector<Component> skeleton_components(const PixelSet& set);

// The same flood for callers that work on byte-map positions and keep their
// own member list and marks between calls: calls `visit` once per component,
// ordered by smallest cell, with the positions of its cells in the set's
// byte map, in flood order. `members` are the set's cells in row-major
// order; `scratch` is a map of the set's window, all zeros, and is left all
// zeros.
void for_each_component(const PixelSet& set, std::span<const Cell> members, std::vector<std::uint8_t>& scratch,
                        const std::function<void(std::span<const std::size_t>)>& visit);

}  // namespace krelo::centerline
