#pragma once
// Splitting a set of cells into 8-connected components, and its endpoints:
// the set operations that gap bridging and chain extraction share.

#include <cstdint>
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

// The components of the set whose members, in row-major order, are
// `members`, using `scratch` (a map of the set's window, all zeros, left
// all zeros) to mark the cells already found. For callers that keep the
// member list and map between calls.
std::vector<Component> skeleton_components(const PixelSet& set, std::span<const Cell> members,
                                           std::vector<std::uint8_t>& scratch);

// The members with at most one neighbour in the set, row-major.
std::vector<Cell> skeleton_endpoints(const PixelSet& set);

// The endpoints of one component of `set` (a member's neighbour count is the
// same in its component and in the set), row-major. A single cell is its
// own endpoint; a closed loop has none.
std::vector<Cell> component_endpoints(const Component& component, const PixelSet& set);

// The number of a member's neighbours in the set.
int neighbor_count(Cell cell, const PixelSet& set);

}  // namespace krelo::centerline
