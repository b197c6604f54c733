#pragma once
// The items of a path as a JSON array, one object per item:
// {"args": [...], "command": "M", "index": 0}.

#include <span>

#include "json/json_value.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// "args" holds floats by command: M, L: to; C: c1, c2, to; Q: c, to; A: rx,
// ry, rotation, large_arc, sweep (as 0.0 or 1.0), to; Z: none. A letter
// outside M, L, C, Q, A, Z, or a C, Q or A whose kind does not fit, gives
// "command" "?" and empty "args". "index" is the stored index, an integer.
// Never fails.
json::Value command_items_to_json(std::span<const PathCommandItem> items);

}  // namespace krelo::pathdata
