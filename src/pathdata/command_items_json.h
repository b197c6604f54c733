#pragma once
// The items of a path as the compact JSON array of their commands, one
// object per item: {"args":[...],"command":"M","index":0}.
//
// The text is written straight from the items, with the JSON writer's
// number forms, so a listing of any length needs no memory beyond its text;
// the writer also hands the text over in installments, so a caller can pass
// it on while items are still being read.

#include <span>
#include <string>
#include <string_view>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Writes the listing of items handed over in any number of calls.
//
// Each object has the keys "args", "command", "index" in this order. "args"
// holds floats in the JSON writer's form (10 as 10.0, NaN as null) by
// command: M, L: to; C: c1, c2, to; Q: c, to; A: rx, ry, rotation,
// large_arc, sweep (as 0.0 or 1.0), to; Z: none. A letter outside M, L, C,
// Q, A, Z, or a C, Q or A whose kind does not fit, gives "command" "?" and
// empty "args". "index" is the stored index, an integer.
//
// Invariant: text() holds what was written since the last clear_text(); all
// those pieces joined, after finish(), are the whole array.
class CommandItemsJsonWriter {
  public:
    CommandItemsJsonWriter() { text_.push_back('['); }

    void write(std::span<const PathCommandItem> items);
    // Ends the array; nothing may be written after it.
    void finish() { text_.push_back(']'); }

    std::string_view text() const { return text_; }
    // Forgets the text handed over so far (keeping its room for the next).
    void clear_text() { text_.clear(); }
    std::string take_text() { return std::move(text_); }

  private:
    std::string text_;
    bool first_ = true;
};

// The whole listing of `items` at once. Never fails.
std::string command_items_json(std::span<const PathCommandItem> items);

}  // namespace krelo::pathdata
