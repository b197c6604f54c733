#pragma once
// Reading SVG path data into the path model. The item-list utilities that
// every rebuilding operation shares (re-linking, splitting subpaths) are in
// path_items.h, included here for the readers' callers.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pathdata/path_items.h"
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

}  // namespace krelo::pathdata
