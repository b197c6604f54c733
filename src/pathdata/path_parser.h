#pragma once
// Reading SVG path data into the path model, and the small item-list
// utilities that every rebuilding operation shares.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Reads path data (the text of a `d` attribute) into a PathData: absolute
// items M, L, C, Q, A, Z (H/V read as L, S as C, T as Q), chained and numbered
// 0..n-1, empty `passes`, `relative` false. Strict: the first problem fails
// the whole read with one of the messages "No SVG path tokens found", "Path
// data must begin with a command", "Unsupported path command: {}", "M command
// requires x y", "{} requires a number", "Invalid numeric token: {}",
// "Unexpected end of path data", "Arc command requires {}", "Arc command {}
// must be 0 or 1", "Path did not produce any commands", and "Expected a
// command after Z, found number: {}" (the Z as written, then the number).
// Numbers beyond the float range read as infinities.
Result<PathData> parse_path_data(std::string_view text);

// Reads path data as parse_path_data does, but hands the items over to
// `sink` as they are read, in order and in batches (each span lives only
// during its call), instead of keeping them: memory stays small for any
// length of text. Items carry the same fields and indexes as in
// parse_path_data. Fails with the same messages; batches handed over before
// a failure stay handed over.
using PathItemSink = std::function<void(std::span<const PathCommandItem>)>;
Result<void> read_path_data(std::string_view text, const PathItemSink& sink);

// A copy of `items` with `from` and Z `to` recomputed: a running point P and
// subpath start S, both (0,0) at first; an M sets both to its `to` (and its
// `from` to that point); a Z's `to` becomes S; every item's `from` is P, then
// P becomes its `to`. kind, index and command are copied unchanged.
std::vector<PathCommandItem> rechain_path_items(std::span<const PathCommandItem> items);

// The same re-linking, done in place (no copy of the list).
void rechain_path_items_in_place(std::span<PathCommandItem> items);

// Sets every item's index to its position, 0..n-1.
void renumber_path_items(std::span<PathCommandItem> items);

// Splits items into subpaths: an M starts a new subpath when the one being
// collected is not empty; items before the first M form the first subpath.
// Items are copied; an empty input gives an empty list.
std::vector<std::vector<PathCommandItem>> split_subpaths(std::span<const PathCommandItem> items);

// Copies of the items after the first `skip`, leaving out every Z item.
std::vector<PathCommandItem> items_without_close(std::span<const PathCommandItem> items,
                                                 std::size_t skip);

}  // namespace krelo::pathdata
