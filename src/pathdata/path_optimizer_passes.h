#pragma once
// The item-editing passes of the path optimizer, in the order optimize_path
// runs them. Each takes the items of one whole path and returns the new list;
// none re-links or renumbers (optimize_path does that once at the end), so the
// `from` fields they read are those of the chained input.

#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// removeUselessCommands / removeOrphanDots: drops C, L and Q items whose
// ends coincide (a curve only when its control points coincide with its ends
// too), Z items with nothing drawn since the last move, and, with
// `remove_orphan_dots`, every M directly followed by another M or ending the
// list. A subpath whose drawing items are all such useless ones keeps the
// first of them: with a round or square cap it draws a dot ("M5 5 L5 5",
// "M5 5 Z"), so its M is no orphan either. A useless item that ends on its
// subpath's start hands that end to the drawing item before it, which moves
// it by no more than the coincidence tolerance: a subpath that came back to
// its start still does.
std::vector<PathCommandItem> remove_useless_commands(std::vector<PathCommandItem> items,
                                                     bool remove_orphan_dots);

// useClosePath: in every subpath that starts with M, has no Z, has at least
// two items and ends with a straight line back to its start (within 1e-9),
// that line becomes a Z. Subpaths ending with a curve or arc stay as they are.
std::vector<PathCommandItem> close_subpaths_with_z(std::vector<PathCommandItem> items);

// useReverse: every subpath is reversed, all together, when the minified
// text of the whole path (4 decimals, writer settings useRelativeAbsolute,
// useHorizontalAndVerticalLines and useShorthands) gets strictly shorter
// that way; otherwise the items stay as they are. Reversing one subpath of
// several would flip its winding against the others and, under the nonzero
// rule, fill a hole or open a filled part; reversing all of them keeps every
// filled area under both fill rules. Fails with the reversal's message.
Result<std::vector<PathCommandItem>> reverse_path_if_shorter(const std::vector<PathCommandItem>& items);

}  // namespace krelo::pathdata
