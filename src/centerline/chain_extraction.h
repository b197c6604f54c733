#pragma once
// Following a skeleton's cells into chains: the raw centerlines.

#include <span>
#include <string_view>
#include <vector>

#include "centerline/pixel_set.h"

namespace krelo::centerline {

// Cells in walk order. Consecutive cells are 8-neighbours, except that a
// chain of mode "all" may begin or end with the representative of a
// junction cluster, which need not touch the cell beside it. A closed chain
// repeats its first cell at its end.
using RasterChain = std::vector<Cell>;

// The sum of the Euclidean distances between consecutive cells.
double chain_length(const RasterChain& chain);

// The cell nearest to the cells' centroid (mean row and column as floats);
// ties go to the smaller row, then the smaller column. `cells` is not empty.
Cell pixel_nearest_centroid(std::span<const Cell> cells);

// The chains of the skeleton, longest first.
//
// Mode "longest" (any other text than "longest" reads as "all"): for each
// component (ordered by smallest cell), a breadth-first search from its
// first endpoint (or its smallest cell when it has none) ends at A, a second
// one from A ends at B; the chain runs from A to B along the second search's
// parents. A closed loop (every cell with two neighbours) gives instead its
// closed chain, as in mode "all", so a ring is not cut in half. Only the
// longest chain is returned.
//
// Mode "all": cells with a neighbour count other than 2 are nodes;
// neighbouring nodes form clusters (numbered by smallest node), each with
// its representative (pixel_nearest_centroid). For each cluster, each
// member m in row-major order and each non-node neighbour n of m in
// row-major order whose step from m was not yet walked, a chain runs from
// the representative over m (unless m is it) and n along two-neighbour cells
// to the next node, then to that node's representative when it differs. A
// component without nodes (a closed loop) gives one closed chain from its
// smallest cell, over the smaller of its two neighbours, back to itself.
//
// Chains at least `min_length` long survive, stably sorted from longest to
// shortest; when none does, the longest chain (the first made among equals)
// alone remains. Never fails; the list is empty only in mode "all" when no
// chain was made.
std::vector<RasterChain> extract_skeleton_chains(const PixelSet& skeleton, std::string_view mode, double min_length);

}  // namespace krelo::centerline
