#pragma once
// Making a skeleton one cell wide under 8-connectivity.
//
// Thinning stops at cells whose removal its rules forbid, and so leaves the
// steps of staircases two cells thick: at each step two or three cells touch
// one another, each with three or four neighbours, and chain extraction
// would read every one of them as a junction, cutting a smooth stroke (a
// ring, an arc) into many short pieces.

#include "centerline/pixel_set.h"

namespace krelo::centerline {

// Removes, one cell at a time, every cell of the skeleton that
// - has at least two neighbours (an end stays, so no branch gets shorter),
// - is simple: its neighbours form one 8-connected group and the empty cells
//   around it one 4-connected group that touches it, so its removal neither
//   splits a piece nor joins a hole to the outside,
// - and leaves each of its neighbours at least two neighbours (no new end).
// A first sweep tests every cell in row-major order, each against the set as
// the sweep has left it so far; each removal has the cells within two rows
// and columns of it that the sweep has passed tested again, in row-major
// order, in the next sweep, until a sweep removes nothing. Components, their ends
// and their loops stay; what is left of a stroke without junctions is a
// chain whose inner cells have exactly two neighbours.
PixelSet slim_skeleton(PixelSet skeleton);

}  // namespace krelo::centerline
